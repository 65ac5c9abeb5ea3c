#pragma once

// The two windows as they were designed, in pixels at 96 dots an inch (twips / 15).

#include <vector>

#include "window_design.h"

// Listed top of the stack first: the inputs in tab order, then the labels, then the picture.
// clang-format off
inline const std::vector<ControlDesign> costDesign = {
    {"mins",     "QLineEdit",    {184, 16, 105, 25},  "",                    white, black,  0,
     "Minutes Connected"},
    {"tcost",    "QLineEdit",    {184, 272, 105, 25}, "",                    {},    black,  1,
     "Total cost (\u00a3)"},
    {"option1",  "QRadioButton", {184, 64, 105, 17},  "weekend",             black, orange, 2,
     "weekend", true},
    {"Option2",  "QRadioButton", {184, 96, 105, 17},  "cheap - weekday",     black, orange, 3,
     "cheap - weekday"},
    {"Option3",  "QRadioButton", {184, 128, 105, 17}, "peek - weekday",      black, orange, 4,
     "peek - weekday"},
    {"Check1",   "QCheckBox",    {8, 144, 113, 17},   "Family and  Friends", black, orange, 5,
     "Family and  Friends", true},
    {"Check2",   "QCheckBox",    {8, 168, 97, 17},    "Premier Savers",      black, orange, 6,
     "Premier Savers", true},
    {"custom",   "QRadioButton", {184, 176, 105, 17}, "Custom",              black, orange, 7,
     "Custom"},
    {"permin",   "QComboBox",    {184, 200, 105, 21}, "cost per minute",     {},    {},     8,
     "cost per minute"},
    {"xcon",     "QComboBox",    {184, 232, 105, 21}, "connection cost",     {},    {},     9,
     "connect"},
    {"Command2", "QPushButton",  {16, 256, 89, 25},   "How Long?!",          {},    {},     10,
     "How Long?!"},
    {"exit",     "QPushButton",  {8, 320, 41, 17},    "EXIT",                {},    {},     11,
     "EXIT"},
    {"Label7",   "QLabel",       {120, 16, 57, 25},   "Minutes Connected",   black, orange, -1, ""},
    {"Label9",   "QLabel",       {8, 80, 57, 17},     "Verson 1.4",          black, orange, -1, ""},
    {"Label12",  "QLabel",       {16, 120, 105, 17},  "BT Discount Options", black, orange, -1, ""},
    {"Label10",  "QLabel",       {136, 200, 41, 25},  "cost per minute",     black, orange, -1, ""},
    {"Label11",  "QLabel",       {136, 232, 41, 17},  "connect",             black, orange, -1, ""},
    {"Label13",  "QLabel",       {16, 208, 89, 41},
     "Calculate exactly how long a file will take to download",             black, orange, -1, ""},
    {"Label6",   "QLabel",       {168, 280, 9, 17},   "\u00a3",              black, orange, -1, ""},
    {"Label8",   "QLabel",       {112, 312, 193, 17},
     "Figures at BT's per-minute rates",                                     black, orange, -1, ""},
    {"Image2",   "QLabel",       {0, 0, 390, 375},    "",                    {},    {},     -1, ""},
};
// clang-format on

// Listed top of the stack first.
// clang-format off
inline const std::vector<ControlDesign> downloadDesign = {
    {"Command2", "QPushButton", {16, 160, 65, 25},  "Exit",      {}, {}, 6, "Exit"},
    {"Text3",    "QLineEdit",   {240, 160, 33, 25}, "",          {}, {}, 5, "Download time (mins)"},
    {"Command1", "QPushButton", {160, 160, 73, 25}, "Calculate", {}, {}, 4, "Calculate"},
    {"Text2",    "QLineEdit",   {264, 120, 41, 19}, "0",         {}, {}, 3,
     "Average Download Speed (Kbs/sec)"},
    {"Text1",    "QLineEdit",   {264, 40, 41, 19},  "0",         {}, {}, 2,
     "Size of file to download (Mbs)"},
    {"HScroll2", "QScrollBar",  {160, 96, 145, 17}, "",          {}, {}, 1,
     "Average download speed slider"},
    {"HScroll1", "QScrollBar",  {160, 16, 145, 17}, "",          {}, {}, 0, "File size slider"},
    {"Label7",   "QLabel",      {8, 104, 121, 49},
     "This windows calculates how long a particular file will take to download.",
     black, orange, -1, ""},
    {"Label6",   "QLabel",      {8, 80, 57, 17},    "Version 1.4", black, orange, -1, ""},
    {"Label5",   "QLabel",      {280, 168, 25, 17}, "mins",        black, orange, -1, ""},
    {"Label4",   "QLabel",      {160, 120, 97, 25}, "Average Download Speed (Kbs/sec)",
     black, orange, -1, ""},
    {"Label3",   "QLabel",      {160, 40, 65, 41},  "Size of file to download (Mbs)",
     black, orange, -1, ""},
    {"Image1",   "QLabel",      {0, -8, 390, 375},  "",            {},    {},     -1, ""},
};
// clang-format on
