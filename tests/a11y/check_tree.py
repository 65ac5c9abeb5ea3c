#!/usr/bin/python3
"""check_tree.py APP WINDOW-TITLE: checks the accessible tree of one of the program's windows,
as a screen reader reads it over AT-SPI, against the table below: for each object its role, name,
description, the group (named panel) it stands in and the label it is labelled by. Roles are
compared as roles: AT-SPI names some differently from release to release ("push button" in
at-spi2-core 2.46, "button" in 2.56). It also checks that no picture is exposed. Prints the tree
it read; exits 1 on any difference."""
import sys

import pyatspi
from gi.repository import Atspi

# role, name, description, group, labelled by
COST = "Internet Cost          "
DOWNLOAD = "How long is this going to take?!"
EXPECTED = {
    COST: [
        (pyatspi.ROLE_FRAME, COST, "", "", ""),
        (pyatspi.ROLE_TEXT, "Minutes Connected", "", "", "Minutes Connected"),
        (pyatspi.ROLE_TEXT, "Total cost (\u00a3)", "", "", "Total cost (\u00a3)"),
        (pyatspi.ROLE_PANEL, "Charge band", "", "", ""),
        (pyatspi.ROLE_RADIO_BUTTON, "weekend", "", "Charge band", ""),
        (pyatspi.ROLE_RADIO_BUTTON, "cheap - weekday", "", "Charge band", ""),
        (pyatspi.ROLE_RADIO_BUTTON, "peek - weekday", "", "Charge band", ""),
        (pyatspi.ROLE_RADIO_BUTTON, "Custom", "", "Charge band", ""),
        (pyatspi.ROLE_PANEL, "BT Discount Options", "", "", ""),
        (pyatspi.ROLE_CHECK_BOX, "Family and  Friends", "", "BT Discount Options", ""),
        (pyatspi.ROLE_CHECK_BOX, "Premier Savers", "", "BT Discount Options", ""),
        # Qt names an editable combo box by its text on Linux; its label comes by relation,
        # and Orca reads that label first.
        (pyatspi.ROLE_COMBO_BOX, "cost per minute", "", "", "cost per minute"),
        (pyatspi.ROLE_COMBO_BOX, "connection cost", "", "", "connect"),
        (pyatspi.ROLE_PUSH_BUTTON, "How Long?!",
         "Calculate exactly how long a file will take to download", "", ""),
        (pyatspi.ROLE_PUSH_BUTTON, "EXIT", "Ends the program", "", ""),
        (pyatspi.ROLE_LABEL, "Verson 1.4", "", "", ""),
        (pyatspi.ROLE_LABEL, "Figures at BT's per-minute rates", "", "", ""),
        (pyatspi.ROLE_NOTIFICATION, "", "", "", ""),
    ],
    DOWNLOAD: [
        (pyatspi.ROLE_FRAME, DOWNLOAD,
         "This windows calculates how long a particular file will take to download.", "", ""),
        (pyatspi.ROLE_SCROLL_BAR, "File size slider",
         "Only a drag of the thumb writes the size into the box beside it; from the keyboard, "
         "type the size into that box", "", ""),
        (pyatspi.ROLE_SCROLL_BAR, "Average download speed slider",
         "Only a drag of the thumb writes the speed into the box beside it; from the keyboard, "
         "type the speed into that box", "", ""),
        (pyatspi.ROLE_TEXT, "Size of file to download (Mbs)", "", "",
         "Size of file to download (Mbs)"),
        (pyatspi.ROLE_TEXT, "Average Download Speed (Kbs/sec)", "", "",
         "Average Download Speed (Kbs/sec)"),
        (pyatspi.ROLE_TEXT, "Download time (mins)", "", "", "Download time (mins)"),
        (pyatspi.ROLE_PUSH_BUTTON, "Calculate", "", "", ""),
        (pyatspi.ROLE_PUSH_BUTTON, "Exit",
         "Hides this window; How Long?! brings it back as it was left", "", ""),
        (pyatspi.ROLE_LABEL, "Version 1.4", "", "", ""),
        (pyatspi.ROLE_NOTIFICATION, "", "", "", ""),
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


def shown(row):
    return " | ".join(repr(field) for field in (Atspi.role_get_name(row[0]),) + row[1:])


def rows(acc):
    yield (acc.getRole(), acc.name, acc.description, group_of(acc), labelled_by(acc))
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
        if row[0] == pyatspi.ROLE_LIST_ITEM:
            items += 1
            continue
        print("  " + shown(row))
    if items:
        print(f"  and {items} list items")
    failures = 0
    for row in EXPECTED[title]:
        if found.count(row) != 1:
            print(f"FAIL: expected once, found {found.count(row)} times: {shown(row)}")
            failures += 1
    for row in found:
        if row[0] in (pyatspi.ROLE_IMAGE, pyatspi.ROLE_ICON):
            print(f"FAIL: a picture is exposed: {shown(row)}")
            failures += 1
    return 1 if failures else 0


sys.exit(main())
