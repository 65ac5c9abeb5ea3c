#!/usr/bin/python3
"""check_tree.py APP WINDOW-TITLE: checks the accessible tree of one of the program's windows,
as a screen reader reads it over AT-SPI, against the table below: for each object its role, name,
description, the group (named panel) it stands in and the label it is labelled by. It also
checks that no picture is exposed. Prints the tree it read; exits 1 on any difference."""
import sys

import pyatspi

# role, name, description, group, labelled by
COST = "Internet Cost          "
DOWNLOAD = "How long is this going to take?!"
EXPECTED = {
    COST: [
        ("frame", COST, "", "", ""),
        ("text", "Minutes Connected", "", "", "Minutes Connected"),
        ("text", "Total cost (\u00a3)", "", "", "Total cost (\u00a3)"),
        ("panel", "Charge band", "", "", ""),
        ("radio button", "weekend", "", "Charge band", ""),
        ("radio button", "cheap - weekday", "", "Charge band", ""),
        ("radio button", "peek - weekday", "", "Charge band", ""),
        ("radio button", "Custom", "", "Charge band", ""),
        ("panel", "BT Discount Options", "", "", ""),
        ("check box", "Family and  Friends", "", "BT Discount Options", ""),
        ("check box", "Premier Savers", "", "BT Discount Options", ""),
        # Qt names an editable combo box by its text on Linux; its label comes by relation,
        # and Orca reads that label first.
        ("combo box", "cost per minute", "", "", "cost per minute"),
        ("combo box", "connection cost", "", "", "connect"),
        ("push button", "How Long?!", "Calculate exactly how long a file will take to download",
         "", ""),
        ("push button", "EXIT", "Ends the program", "", ""),
        ("label", "Verson 1.4", "", "", ""),
        ("label", "Figures at BT's per-minute rates", "", "", ""),
        ("notification", "", "", "", ""),
    ],
    DOWNLOAD: [
        ("frame", DOWNLOAD,
         "This windows calculates how long a particular file will take to download.", "", ""),
        ("scroll bar", "File size slider",
         "Only a drag of the thumb writes the size into the box beside it; from the keyboard, "
         "type the size into that box", "", ""),
        ("scroll bar", "Average download speed slider",
         "Only a drag of the thumb writes the speed into the box beside it; from the keyboard, "
         "type the speed into that box", "", ""),
        ("text", "Size of file to download (Mbs)", "", "", "Size of file to download (Mbs)"),
        ("text", "Average Download Speed (Kbs/sec)", "", "",
         "Average Download Speed (Kbs/sec)"),
        ("text", "Download time (mins)", "", "", "Download time (mins)"),
        ("push button", "Calculate", "", "", ""),
        ("push button", "Exit", "Hides this window; How Long?! brings it back as it was left",
         "", ""),
        ("label", "Version 1.4", "", "", ""),
        ("notification", "", "", "", ""),
    ],
}


def labelled_by(acc):
    for relation in acc.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets():
            return relation.getTarget(0).name
    return ""


def group_of(acc):
    parent = acc.parent
    if parent is not None and parent.getRole() == pyatspi.ROLE_PANEL:
        return parent.name
    return ""


def rows(acc):
    yield (acc.getRoleName(), acc.name, acc.description, group_of(acc), labelled_by(acc))
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from rows(child)


def main():
    app_name, title = sys.argv[1], sys.argv[2]
    desktop = pyatspi.Registry.getDesktop(0)
    window = None
    for app in desktop:
        if app is not None and app.name == app_name:
            window = next((w for w in app if w is not None and w.name == title), None)
    if window is None:
        print(f"FAIL: no window {title!r} of {app_name!r} on the accessibility bus")
        return 1
    found = list(rows(window))
    items = 0
    for row in found:
        if row[0] == "list item":
            items += 1
            continue
        print("  " + " | ".join(repr(field) for field in row))
    if items:
        print(f"  and {items} list items")
    failures = 0
    for row in EXPECTED[title]:
        if found.count(row) != 1:
            print(f"FAIL: expected once, found {found.count(row)} times: {row}")
            failures += 1
    for row in found:
        if row[0] in ("image", "icon"):
            print(f"FAIL: a picture is exposed: {row}")
            failures += 1
    return 1 if failures else 0


sys.exit(main())
