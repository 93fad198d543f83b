"""Code-option texts of the chip types that have them, as the assemblers' option tables hold them.

SLOT_TEXTS[type][n] lists the texts of option slot n (from 1) in table position order (0, 1, 2 ...).
Two-choice options are shown in the option tree with position 1 first; make_trees.py does that turn.
Types that share one text set are aliases of the first type of the set.
Texts are kept byte for byte, blanks at either end included.
"""
SLOT_TEXTS = {}

# chip type 1 (outside-assembler table)
SLOT_TEXTS[1] = {
    1: (
        "OPTION 0 CLOCK455K SELECT",
        "OPTION 1 CLOCK3.64M SELECT",
    ),
}

# chip type 2 (outside-assembler table)
SLOT_TEXTS[2] = {
    1: (
        "OPTION1 0 CLOCK455K SELECT",
        "OPTION1 1 CLOCK3.64M SELECT",
        "OPTION2 0 RC SELECT",
    ),
    2: (
        "OPTION2 0 RC SELECT",
        "OPTION2 1 RESONATOR SELECT",
    ),
}

# chip type 4 (4-bit table)
SLOT_TEXTS[4] = {
    1: (
        "OPTION1 0 32k enable",
        "OPTION1 1 32k disable",
    ),
    2: (
        "OPTION2 0 4common LCD",
        "OPTION2 1 3common LCD",
    ),
    3: (
        "OPTION3 0 timer 128hz",
        "OPTION3 1 timer 2hz",
    ),
    4: (
        "OPTION4 00 buzzer PFD",
        "OPTION4 01 buzzer 2khz",
        "OPTION4 10 buzzer 4khz",
        "OPTION4 11 buzzer 6khz",
    ),
    5: (
        "OPTION5 00 PA0 phr_kbw",
        "OPTION5 01 PA0 phr_NOkbw",
        "OPTION5 10 PA0 NOphr_NOkbw",
    ),
    6: (
        "OPTION6 00 PA1 phr_kbw",
        "OPTION6 01 PA1 phr_NOkbw",
        "OPTION6 10 PA1 NOphr_NOkbw",
    ),
    7: (
        "OPTION7 00 PA2 phr_kbw",
        "OPTION7 01 PA2 phr_NOkbw",
        "OPTION7 10 PA2 NOphr_NOkbw",
    ),
    8: (
        "OPTION8 00 PA3 phr_kbw",
        "OPTION8 01 PA3 phr_NOkbw",
        "OPTION8 10 PA3 NOphr_NOkbw",
    ),
    9: (
        "OPTION9 0 SEG11 select",
        "OPTION9 1 PB0 select",
    ),
    10: (
        "OPTION10 0 SEG12 select",
        "OPTION10 1 PB1 select",
    ),
}

# chip type 5 (outside-assembler table)
SLOT_TEXTS[5] = {
    1: (
        "OPTION1 0 crystal select",
        "OPTION1 1 RC select",
    ),
    2: (
        "OPTION2 0 4common LCD",
        "OPTION2 1 3common LCD",
    ),
    3: (
        "OPTION3 0 LCD r-type",
        "OPTION3 1 LCD c-type",
    ),
    4: (
        "OPTION4 0 PA0 wakeup",
        "OPTION4 1 PA0 no wakeup",
    ),
    5: (
        "OPTION5 0 PA1 wakeup",
        "OPTION5 1 PA1 no wakeup",
    ),
    6: (
        "OPTION6 0 PA2 wakeup",
        "OPTION6 1 PA2 no wakeup",
    ),
    7: (
        "OPTION7 0 PA3 wakeup",
        "OPTION7 1 PA3 no wakeup",
    ),
    8: (
        "OPTION8 0 PA4 wakeup",
        "OPTION8 1 PA4 no wakeup",
    ),
    9: (
        "OPTION9 0 PA5 wakeup",
        "OPTION9 1 PA5 no wakeup",
    ),
    10: (
        "OPTION10 0 PA6 wakeup",
        "OPTION10 1 PA6 no wakeup",
    ),
    11: (
        "OPTION11 0 PA7 wakeup",
        "OPTION11 1 PA7 no wakeup",
    ),
    12: (
        "OPTION12 0 PB4 wakeup",
        "OPTION12 1 PB4 no wakeup",
    ),
    13: (
        "OPTION13 0 PB5 wakeup",
        "OPTION13 1 PB5 no wakeup",
    ),
    14: (
        "OPTION14 0 PB6 wakeup",
        "OPTION14 1 PB6 no wakeup",
    ),
    15: (
        "OPTION15 0 PB7 wakeup",
        "OPTION15 1 PB7 no wakeup",
    ),
}

# chip type 6 (4-bit table)
SLOT_TEXTS[6] = {
    1: (
        "OPTION1 0 PC1 select",
        "OPTION1 1 buzzer select",
    ),
    2: (
        "OPTION2 0 Low voltage reset enable",
        "OPTION2 1 Low voltage reset disable",
    ),
    3: (
        "OPTION3 0 time base builtin RC",
        "OPTION3 1 time base RTC 32KHz",
    ),
    4: (
        "OPTION4 00 buzzer RC2K",
        "OPTION4 01 buzzer RC4K",
        "OPTION4 10 buzzer RC5.3K",
        "OPTION4 11 buzzer PFD/PFDB",
    ),
    5: (
        "OPTION5 0 clock select crystal or external",
        "OPTION5 1 clock select RC mode",
    ),
}

# chip type 7 (outside-assembler table)
SLOT_TEXTS[7] = {
    1: (
        "OPTION1 0 PA0 pull up",
        "OPTION1 1 PA0 no pull up",
    ),
    2: (
        "OPTION2 0 PA1 pull up",
        "OPTION2 1 PA1 no pull up",
    ),
    3: (
        "OPTION3 0 PA2 pull up",
        "OPTION3 1 PA2 no pull up",
    ),
    4: (
        "OPTION4 0 PA3 pull up",
        "OPTION4 1 PA3 no pull up",
    ),
    5: (
        "OPTION5 0 PA4 pull up",
        "OPTION5 1 PA4 no pull up",
    ),
    6: (
        "OPTION6 0 PA5 pull up",
        "OPTION6 1 PA5 no pull up",
    ),
    7: (
        "OPTION7 0 PA6 pull up",
        "OPTION7 1 PA6 no pull up",
    ),
    8: (
        "OPTION8 0 PA7 pull up",
        "OPTION8 1 PA7 no pull up",
    ),
    9: (
        "OPTION9 0 PE0 select",
        "OPTION9 1 AD0 select",
    ),
    10: (
        "OPTION10 0 PE1 select",
        "OPTION10 1 AD1 select",
    ),
    11: (
        "OPTION11 0 PE2 select",
        "OPTION11 1 AD2 select",
    ),
    12: (
        "OPTION12 0 PE3 select",
        "OPTION12 1 AD3 select",
    ),
    13: (
        "OPTION13 0 COM3 select",
        "OPTION13 1 PF0 select",
    ),
    14: (
        "OPTION14 0 SEG5 select",
        "OPTION14 1 PF1 select",
    ),
    15: (
        "OPTION15 0 SEG6 select",
        "OPTION15 1 PF2 select",
    ),
    16: (
        "OPTION16 0 SEG7 select",
        "OPTION16 1 PF3 select",
    ),
    17: (
        "OPTION17 0 SEG8 select",
        "OPTION17 1 PF4 select",
    ),
    18: (
        "OPTION18 0 SEG9 select",
        "OPTION18 1 PF5 select",
    ),
    19: (
        "OPTION19 0 SEG10 select",
        "OPTION19 1 PF6 select",
    ),
    20: (
        "OPTION20 0 SEG11 select",
        "OPTION20 1 PF7 select",
    ),
    21: (
        "OPTION21 0 SEG12 select",
        "OPTION21 1 PG0 select",
    ),
    22: (
        "OPTION22 0 SEG13 select",
        "OPTION22 1 PG1 select",
    ),
    23: (
        "OPTION23 0 SEG14 select",
        "OPTION23 1 PG2 select",
    ),
    24: (
        "OPTION24 0 SEG15 select",
        "OPTION24 1 PG3 select",
    ),
    25: (
        "OPTION25 0 resonator select",
        "OPTION25 1 RC select",
    ),
}

# chip type 8 (4-bit table)
SLOT_TEXTS[8] = {
    1: (
        "OPTION1 0 RTC on",
        "OPTION1 1 RC on",
    ),
    2: (
        "OPTION2 0 PB0 select",
        "OPTION2 1 RT1 select",
    ),
    3: (
        "OPTION3 0 PB1 select",
        "OPTION3 1 SEG12 select",
    ),
    4: (
        "OPTION4 0 PB2 select",
        "OPTION4 1 SEG13 select",
    ),
    5: (
        "OPTION5 0 PB3 select",
        "OPTION5 1 SEG14 select",
    ),
    6: (
        "OPTION6 0 PC0 select",
        "OPTION6 1 SEG24 select",
    ),
    7: (
        "OPTION7 0 PC1 select",
        "OPTION7 1 SEG25 select",
    ),
    8: (
        "OPTION8 0 PC2 select",
        "OPTION8 1 SEG26 select",
    ),
    9: (
        "OPTION9 0 PC3 select",
        "OPTION9 1 SEG27 select",
    ),
    10: (
        "OPTION10 0 EL2 EL1 select",
        "OPTION10 1 SEG11 SEG10 select",
    ),
    11: (
        "OPTION11 0 4COM LCD",
        "OPTION11 1 3COM LCD",
    ),
    12: (
        "OPTION12 0 RT2 RR2 CX2",
        "OPTION12 1 SEG31 SEG30 SEG29",
    ),
    13: (
        "OPTION13 0 LCD r-type",
        "OPTION13 1 LCD c-type",
    ),
    14: (
        "OPTION14 00 RC 32KHz",
        "OPTION14 01 RC 64KHz",
        "OPTION14 10 RC 128KHz",
        "OPTION14 11 RC 256KHz",
    ),
    15: (
        "OPTION15 00 no buzzer",
        "OPTION15 01 buzzer 2K",
        "OPTION15 10 buzzer 4K",
        "OPTION15 11 buzzer 5.3K",
    ),
    16: (
        "OPTION16 0 RCOSC external",
        "OPTION16 1 RCOSC built-in",
    ),
    17: (
        "OPTION17 0 Crystal/Resonator select",
        "OPTION17 1 RCOSC select",
    ),
}

# chip type 9 (4-bit table)
SLOT_TEXTS[9] = {
    1: (
        "OPTION1 0 VDD type 3V",
        "OPTION1 1 VDD type 5V",
    ),
    2: (
        "OPTION2 0 OSC one pin RC",
        "OPTION2 1 OSC RTC 32KHz",
    ),
}

# chip type 10 (4-bit table)
SLOT_TEXTS[10] = {
    1: (
        "OPTION1 00 buzzer PFD",
        "OPTION1 01 buzzer RC2K",
        "OPTION1 10 buzzer RC4K",
        "OPTION1 11 buzzer RC6K",
    ),
}

# chip type 14 (outside-assembler table)
SLOT_TEXTS[14] = {
    1: (
        "OPTION1 0 Key scan disable",
        "OPTION1 1 Key scan enable",
    ),
    2: (
        "OPTION2 0 PC0",
        "OPTION2 1 seg41",
    ),
    3: (
        "OPTION3 0 PC1",
        "OPTION3 1 seg42",
    ),
    4: (
        "OPTION4 0 PC2",
        "OPTION4 1 seg43",
    ),
    5: (
        "OPTION5 0 PC3",
        "OPTION5 1 seg44",
    ),
    6: (
        "OPTION6 0 PB low byte(0 to 3)",
        "OPTION6 1 seg45 to seg48",
    ),
    7: (
        "OPTION7 0 PB high byte(4 to 7)",
        "OPTION7 1 seg49 to seg52",
    ),
    8: (
        "OPTION8 0 9 common LCD",
        "OPTION8 1 8 common LCD",
    ),
    9: (
        "OPTION9 0 RTC disable",
        "OPTION9 1 RTC enable",
    ),
}

# chip type 15 (4-bit table)
SLOT_TEXTS[15] = {
    1: (
        "OPTION1 0 time base internal RC",
        "OPTION1 1 time base RTC 32KHz",
    ),
    2: (
        "OPTION2 00 buzzer RC2K",
        "OPTION2 01 buzzer RC4K",
        "OPTION2 10 buzzer RC6K",
        "OPTION2 11 buzzer PFD/PFDB",
    ),
    3: (
        "OPTION3 0 clock select resonator or external",
        "OPTION3 1 clock select RC mode",
    ),
    4: (
        "OPTION4 0 lvren disable",
        "OPTION4 1 lvren enable",
    ),
}

# chip type 16 (4-bit table)
SLOT_TEXTS[16] = {
    1: (
        "OPTION1 0 RTC on",
        "OPTION1 1 RC16K on",
    ),
    2: (
        "OPTION2 0 1/2 bias",
        "OPTION2 1 1/3 bias",
    ),
    3: (
        "OPTION3 00 3common LCD",
        "OPTION3 01 4common LCD",
        "OPTION3 10 5common LCD",
        "OPTION3 11 6common LCD",
    ),
    4: (
        "OPTION4 00 buzzer PFD",
        "OPTION4 01 buzzer 2khz",
        "OPTION4 10 buzzer 4khz",
        "OPTION4 11 buzzer 6khz",
    ),
    5: (
        "OPTION5 0000 SEG36-SEG29",
        "OPTION5 1000 SEG35-SEG29,PD3,",
        "OPTION5 1001 SEG34-SEG29,PD3-PD2",
        "OPTION5 1010 SEG33-SEG29,PD3-PD1",
        "OPTION5 1011 SEG32-SEG29,PD3-PD0",
        "OPTION5 1100 SEG31-SEG29,PD3-PD0,PC3",
        "OPTION5 1101 SEG30-SEG29,PD3-PD0,PC3-PC2",
        "OPTION5 1110 SEG29,PD3-PD0,PC3-PC1",
        "OPTION5 1111 PD3-PD0,PC3-PC0",
    ),
}

# chip type 17 (4-bit table)
SLOT_TEXTS[17] = {
    1: (
        "OPTION1 0 VDD type 3V",
        "OPTION1 1 VDD type 5V",
    ),
    2: (
        "OPTION2 0 power type DC",
        "OPTION2 1 power type AC",
    ),
}

# chip type 18 (4-bit table)
SLOT_TEXTS[18] = {
    1: (
        "OPTION1 0 RTC on",
        "OPTION1 1 RC on",
    ),
    2: (
        "OPTION2 0 PB0 select",
        "OPTION2 1 RT1 select",
    ),
    3: (
        "OPTION3 0 PB1 select",
        "OPTION3 1 SEG12 select",
    ),
    4: (
        "OPTION4 0 PB2 select",
        "OPTION4 1 SEG13 select",
    ),
    5: (
        "OPTION5 0 PB3 select",
        "OPTION5 1 SEG14 select",
    ),
    6: (
        "OPTION6 0 EL2 EL1 select",
        "OPTION6 1 SEG11 SEG10 select",
    ),
    7: (
        "OPTION7 0 4COM LCD",
        "OPTION7 1 3COM LCD",
    ),
    8: (
        "OPTION8 00 RC 32KHz",
        "OPTION8 01 RC 64KHz",
        "OPTION8 10 RC 128KHz",
        "OPTION8 11 RC 256KHz",
    ),
    9: (
        "OPTION9 00 no buzzer",
        "OPTION9 01 buzzer 2K",
        "OPTION9 10 buzzer 4K",
        "OPTION9 11 buzzer 5.3K",
    ),
}

# chip type 19 (outside-assembler table)
SLOT_TEXTS[19] = {
    1: (
        "OPTION1 0 CLOCK455K SELECT",
        "OPTION1 1 CLOCK3.64M SELECT",
        "OPTION1 0 CLOCK455K SELECT",
    ),
    2: (
        "OPTION2 0 PB1 NMOS output",
        "OPTION2 1 PB1 CMOS output",
    ),
    3: (
        "OPTION3 0 PB2 NMOS output",
        "OPTION3 1 PB2 CMOS output",
    ),
    4: (
        "OPTION4 0 PB3 NMOS output",
        "OPTION4 1 PB3 CMOS output",
    ),
    5: (
        "OPTION5 0 PB4 NMOS output",
        "OPTION5 1 PB4 CMOS output",
    ),
    6: (
        "OPTION6 0 PB5 NMOS output",
        "OPTION6 1 PB5 CMOS output",
    ),
    7: (
        "OPTION7 0 PB6 NMOS output",
        "OPTION7 1 PB6 CMOS output",
    ),
    8: (
        "OPTION8 0 PB7 NMOS output",
        "OPTION8 1 PB7 CMOS output",
    ),
    9: (
        "OPTION10 0 External NPN transistor",
        "OPTION10 1 Built-in transistor or external PNP transistor",
    ),
    10: (
        "OPTION9 0 RC SELECT",
        "OPTION9 1 RESONATOR SELECT",
    ),
}

# chip type 21 (4-bit table)
SLOT_TEXTS[21] = {
    1: (
        "OPTION1 0 PB0 select",
        "OPTION1 1 SEG14 select",
    ),
    2: (
        "OPTION2 0 PB1 select",
        "OPTION2 1 SEG15 select",
    ),
    3: (
        "OPTION3 0 PB2 select",
        "OPTION3 1 SEG16 select",
    ),
    4: (
        "OPTION4 0 PB3 select",
        "OPTION4 1 SEG17 select",
    ),
    5: (
        "OPTION5 0 PC0 select",
        "OPTION5 1 SEG18 select",
    ),
    6: (
        "OPTION6 0 PC1 select",
        "OPTION6 1 SEG19 select",
    ),
    7: (
        "OPTION7 0 PC2 select",
        "OPTION7 1 SEG20 select",
    ),
    8: (
        "OPTION8 0 PC3 select",
        "OPTION8 1 SEG21 select",
    ),
    9: (
        "OPTION9 0 vsel type is 2.4~3.3",
        "OPTION9 1 vsel type is 3.6~5.5",
    ),
    10: (
        "OPTION10 0 PD3 to PD0 ",
        "OPTION10 1 SEG25 to SEG22",
    ),
    11: (
        "OPTION11 0 PE3 to PE0",
        "OPTION11 1 SEG29 to SEG26",
    ),
    12: (
        "OPTION12 0 PF1 to PF0",
        "OPTION12 1 SEG31 to SEG30",
    ),
    13: (
        "OPTION13 0 PA3",
        "OPTION13 1 LVD",
    ),
    14: (
        "OPTION14 0 VA1 type internal",
        "OPTION14 1 VA1 type external",
    ),
    15: (
        "OPTION15 0 1/4 duty for COM3",
        "OPTION15 1 1/3 duty for not COM3",
    ),
    16: (
        "OPTION16 0 bias type 10uA",
        "OPTION16 1 bias type 100uA",
    ),
    17: (
        "OPTION17 00 buzzer 2K",
        "OPTION17 01 buzzer 4K",
        "OPTION17 10 buzzer 6K",
        "OPTION17 11 buzzer PFD",
    ),
    18: (
        "OPTION18 0 PF3/PF2",
        "OPTION18 1 RTCO/RTCI",
    ),
    19: (
        "OPTION19 0 RC select",
        "OPTION19 1 crystal select",
    ),
}

# chip type 22 (4-bit table)
SLOT_TEXTS[22] = {
    1: (
        "OPTION1 0 PC1 select",
        "OPTION1 1 buzzer select",
    ),
    2: (
        "OPTION2 00 buzzer RC2K",
        "OPTION2 01 buzzer RC4K",
        "OPTION2 10 buzzer RC6K",
        "OPTION2 11 buzzer PFD/PFDB",
    ),
    3: (
        "OPTION3 0 clock select crystal or external",
        "OPTION3 1 clock select RC mode",
    ),
}

# chip type 23 (outside-assembler table)
SLOT_TEXTS[23] = {
    1: (
        "OPTION1 0 PB0 NMOS output",
        "OPTION1 1 DAC",
    ),
    2: (
        "OPTION2 0 PB1 NMOS output",
        "OPTION2 1 PB1 CMOS output",
    ),
    3: (
        "OPTION3 0 PB2 NMOS output",
        "OPTION3 1 PB2 CMOS output",
    ),
    4: (
        "OPTION4 0 PB3 NMOS output",
        "OPTION4 1 PB3 CMOS output",
    ),
    5: (
        "OPTION5 0 PB4 NMOS output",
        "OPTION5 1 PB4 CMOS output",
    ),
    6: (
        "OPTION6 0 PB5 NMOS output",
        "OPTION6 1 PB5 CMOS output",
    ),
    7: (
        "OPTION7 0 PB6 NMOS output",
        "OPTION7 1 PB6 CMOS output",
    ),
    8: (
        "OPTION8 0 PB7 NMOS output",
        "OPTION8 1 PB7 CMOS output",
    ),
    9: (
        "OPTION9 0 FSYS",
        "OPTION9 1 FSYS/2",
    ),
    10: (
        "OPTION10 0 RC",
        "OPTION10 1 resonator",
    ),
}

# chip type 24 (outside-assembler table)
SLOT_TEXTS[24] = {
    1: (
        "OPTION1 00 PB0 NMOS output",
        "OPTION1 01 PB0 CMOS output",
        "OPTION1 10 DAC select",
    ),
    2: (
        "OPTION2 0 PB1 NMOS output",
        "OPTION2 1 PB1 CMOS output",
    ),
    3: (
        "OPTION3 0 PB2 NMOS output",
        "OPTION3 1 PB2 CMOS output",
    ),
    4: (
        "OPTION4 0 PB3 NMOS output",
        "OPTION4 1 PB3 CMOS output",
    ),
    5: (
        "OPTION5 0 PB4 NMOS output",
        "OPTION5 1 PB4 CMOS output",
    ),
    6: (
        "OPTION6 0 PB5 NMOS output",
        "OPTION6 1 PB5 CMOS output",
    ),
    7: (
        "OPTION7 0 PB6 NMOS output",
        "OPTION7 1 PB6 CMOS output",
    ),
    8: (
        "OPTION8 0 PB7 NMOS output",
        "OPTION8 1 PB7 CMOS output",
    ),
    9: (
        "OPTION9 0 FSYS",
        "OPTION9 1 FSYS/2",
    ),
    10: (
        "OPTION10 0 RC",
        "OPTION10 1 resonator",
    ),
}

# chip type 25 (4-bit table)
SLOT_TEXTS[25] = {
    1: (
        "OPTION1 0 VB=Vref",
        "OPTION1 1 VB=VDD/2",
    ),
    2: (
        "OPTION2 0 high speed R adjustable",
        "OPTION2 1 high speed RC built-in input port enable",
    ),
    3: (
        "OPTION3 0 high speed crystal/resonator select",
        "OPTION3 1 high speed RC select",
    ),
    4: (
        "OPTION4 0 low speed R adjustable",
        "OPTION4 1 low speed RC built-in input port enable ",
    ),
    5: (
        "OPTION5 0 low speed crystal/resonator select",
        "OPTION5 1 low speed RC select",
    ),
    6: (
        "OPTION6 00 RF1 disable,PA0-PA3 and PE3 port enable",
        "OPTION6 10 1 sensor RF1 enable,PA0-PA3 disable,PE3 enable",
        "OPTION6 11 2 sensor RF1 enable,PA0-PA3 disable,PE3 disable",
    ),
    7: (
        "OPTION7 0 PB0-PB3 enable,RF2 disable",
        "OPTION7 1 PB0-PB3 disable,RF2 enable",
    ),
    8: (
        "OPTION8 0 FPDB output disable at PC port",
        "OPTION8 1 FPDB output enable at PC port",
    ),
    9: (
        "OPTION9 0 PF0 no pull-up resistor",
        "OPTION9 1 PF0 with pull-up resistor",
    ),
    10: (
        "OPTION10 0 PF1 no pull-up resistor",
        "OPTION10 1 PF1 with pull-up resistor",
    ),
    11: (
        "OPTION11 0 PF2 no pull-up resistor",
        "OPTION11 1 PF2 with pull-up resistor",
    ),
    12: (
        "OPTION12 0 PF3 no pull-up resistor",
        "OPTION12 1 PF3 with pull-up resistor",
    ),
    13: (
        "OPTION13 0 PG0 no pull-up resistor",
        "OPTION13 1 PG0 with pull-up resistor",
    ),
    14: (
        "OPTION14 0 PG1 no pull-up resistor",
        "OPTION14 1 PG1 with pull-up resistor",
    ),
    15: (
        "OPTION15 0 PG2 no pull-up resistor",
        "OPTION15 1 PG2 with pull-up resistor",
    ),
    16: (
        "OPTION16 00 LVD 2.2/3 VDD",
        "OPTION16 01 LVD 2.4/3 VDD",
        "OPTION16 10 LVR 3/5 VDD",
        "OPTION16 11 LVR 2/3 VDD",
    ),
    17: (
        "OPTION17 00 LCD driving R type 5uA,C type 1KHz charge pump",
        "OPTION17 01 LCD driving R type 10uA,C type 2KHz charge pump",
        "OPTION17 10 LCD driving R type 30uA,C type 4KHz charge pump",
        "OPTION17 11 LCD driving R type 100uA,C type 8KHz charge pump",
    ),
    18: (
        "OPTION18 0 LCD bias R type PG2 and PF0-PF3 enable",
        "OPTION18 1 LCD bias C type",
    ),
    19: (
        "OPTION19 0 LCD bias C type 1/3 bias V1-V2 enable,PF3 enable",
        "OPTION19 1 LCD bias C type 1/4 bias V1-V3 enable",
    ),
    20: (
        "OPTION20 000 1/3 duty",
        "OPTION20 011 1/4 duty",
        "OPTION20 100 1/5 duty",
        "OPTION20 101 1/6 duty",
        "OPTION20 110 1/7 duty",
        "OPTION20 111 1/8 duty",
    ),
    21: (
        "OPTION21 000 PC2-PC3,PD0-PD3",
        "OPTION21 001 PC2-PC3,PD0-PD2,SEG5",
        "OPTION21 010 PC2-PC3,PD0-PD1,SEG4-SEG5",
        "OPTION21 011 PC2-PC3,PD0,SEG3-SEG5",
        "OPTION21 100 PC2-PC3,SEG2-SEG5",
        "OPTION21 101 PC2,SEG1-SEG5",
        "OPTION21 110 SEG0-SEG5",
    ),
}

# chip type 26 (4-bit table)
SLOT_TEXTS[26] = {
    1: (
        "OPTION1 0 VB=Vref",
        "OPTION1 1 VB=VDD/2",
    ),
    2: (
        "OPTION2 00 high speed crystal/resonator select",
        "OPTION2 01 high speed R adjustable",
        "OPTION2 10 high speed RC built-in PF2-PF3 enable",
    ),
    3: (
        "OPTION3 00 low speed crystal/resonator select",
        "OPTION3 01 low speed R adjustable",
        "OPTION3 10 low speed RC built-in PC0-PC1 enable",
    ),
    4: (
        "OPTION4 00 LVD 2.2/3 VDD",
        "OPTION4 01 LVD 2.4/3 VDD",
        "OPTION4 10 LVR 3/5 VDD",
        "OPTION4 11 LVR 2/3 VDD",
    ),
    5: (
        "OPTION5 0 PF0 no pull-up resistor",
        "OPTION5 1 PF0 with pull-up resistor",
    ),
    6: (
        "OPTION6 0 PF1 no pull-up resistor",
        "OPTION6 1 PF1 with pull-up resistor",
    ),
    7: (
        "OPTION7 0 PF2 no pull-up resistor",
        "OPTION7 1 PF2 with pull-up resistor",
    ),
    8: (
        "OPTION8 0 PF3 no pull-up resistor",
        "OPTION8 1 PF3 with pull-up resistor",
    ),
    9: (
        "OPTION9 0 IRO enable & FPDB disable at PB1",
        "OPTION9 1 IRO disable & FPDB enable at PB1",
    ),
    10: (
        "OPTION10 0 IRO enable & FPDB disable at PD2",
        "OPTION10 1 IRO disable & FPDB enable at PD2",
    ),
    11: (
        "OPTION11 00 LCD driving R type 5uA,C type 1KHz charge pump",
        "OPTION11 01 LCD driving R type 10uA,C type 1KHz charge pump",
        "OPTION11 10 LCD driving R type 30uA,C type 8KHz charge pump",
        "OPTION11 11 LCD driving R type 100uA,C type 8KHz charge pump",
    ),
    12: (
        "OPTION12 0 LCD bias R type PE0-PE2 and PF0-PF1 enable",
        "OPTION12 1 LCD bias C type",
    ),
    13: (
        "OPTION13 0 LCD bias C type 1/3 bias V3 disable,PE2 enable",
        "OPTION13 1 LCD bias C type 1/4 bias ",
    ),
    14: (
        "OPTION14 000 1/3 duty",
        "OPTION14 001 1/4 duty",
        "OPTION14 010 1/5 duty",
        "OPTION14 011 1/6 duty",
        "OPTION14 100 1/7 duty",
        "OPTION14 101 1/8 duty",
    ),
    15: (
        "OPTION15 000 PC2-PC3,PD0-PD3 enable",
        "OPTION15 001 PC2-PC3,PD0-PD2,SEG5 enable",
        "OPTION15 010 PC2-PC3,PD0-PD1,SEG4-SEG5 enable",
        "OPTION15 011 PC2-PC3,PD0,SEG3-SEG5 enable",
        "OPTION15 100 PC2-PC3,SEG2-SEG5 enable",
        "OPTION15 101 PC2,SEG1-SEG5 enable",
        "OPTION15 110 SEG0-SEG5 enable",
    ),
    16: (
        "OPTION16 000 Ai0,PA1-PA3 PB0-PB3 enable",
        "OPTION16 001 Ai0-Ai1,PA2-PA3,PB0-PB3 enable",
        "OPTION16 010 Ai0-Ai2,PA3,PB0-PB3 enable",
        "OPTION16 011 Ai0-Ai3,PB0-PB3 enable",
        "OPTION16 100 Ai0-Ai4,PB1-PB3 enable",
        "OPTION16 101 Ai0-Ai5,PB2-PB3 enable",
        "OPTION16 110 Ai0-Ai6,PB3 enable",
        "OPTION16 111 Ai0-Ai7 enable",
    ),
    17: (
        "OPTION17 0 EL display disable",
        "OPTION17 1 EL display enable",
    ),
}

# chip type 27 (4-bit table)
SLOT_TEXTS[27] = {
    1: (
        "OPTION1 0 Low voltage reset enable",
        "OPTION1 1 Low voltage reset disable",
    ),
    2: (
        "OPTION2 0 time base builtin RC",
        "OPTION2 1 time base RTC 32KHz",
    ),
    3: (
        "OPTION3 00 buzzer RC2K",
        "OPTION3 01 buzzer RC4K",
        "OPTION3 10 buzzer RC5.3K",
        "OPTION3 11 buzzer PFD/PFDB",
    ),
    4: (
        "OPTION4 0 clock select crystal or external",
        "OPTION4 1 clock select RC mode",
    ),
}

# chip type 28 (4-bit table)
SLOT_TEXTS[28] = {
    1: (
        "OPTION1 0 RTC on",
        "OPTION1 1 RC28K on",
    ),
    2: (
        "OPTION2 0 c:1/2 bias r:1/3 bias",
        "OPTION2 1 c:1/3 bias r:1/4 bias",
    ),
    3: (
        "OPTION3 00 3common LCD",
        "OPTION3 01 4common LCD",
        "OPTION3 10 5common LCD",
        "OPTION3 11 6common LCD",
    ),
    4: (
        "OPTION4 00 buzzer PFD",
        "OPTION4 01 buzzer 2khz",
        "OPTION4 10 buzzer 4khz",
        "OPTION4 11 buzzer 6khz",
    ),
    5: (
        "OPTION5 0000 SEG36-SEG29",
        "OPTION5 1000 SEG35-SEG29,PD3,",
        "OPTION5 1001 SEG34-SEG29,PD3-PD2",
        "OPTION5 1010 SEG33-SEG29,PD3-PD1",
        "OPTION5 1011 SEG32-SEG29,PD3-PD0",
        "OPTION5 1100 SEG31-SEG29,PD3-PD0,PC3",
        "OPTION5 1101 SEG30-SEG29,PD3-PD0,PC3-PC2",
        "OPTION5 1110 SEG29,PD3-PD0,PC3-PC1",
        "OPTION5 1111 PD3-PD0,PC3-PC0",
    ),
    6: (
        "OPTION6 0 bias r type",
        "OPTION6 1 bias c type",
    ),
    7: (
        "OPTION7 0 r bias drive 10uA",
        "OPTION7 1 r bias drive 300uA",
    ),
}

# chip type 29 (4-bit table)
SLOT_TEXTS[29] = {
    1: (
        "OPTION1 0 PD2 NMOS output",
        "OPTION1 1 PD2 CMOS output",
    ),
    2: (
        "OPTION2 0 PD3 NMOS output",
        "OPTION2 1 PD3 CMOS output",
    ),
    3: (
        "OPTION3 0 External NPN transistor",
        "OPTION3 1 Built-in transistor or external PNP transistor",
    ),
}

# chip type 30 (4-bit table)
SLOT_TEXTS[30] = {
    1: (
        "OPTION1 0 BZB ENB disable",
        "OPTION1 1 BZB ENB enable",
    ),
    2: (
        "OPTION2 0 PWMA2 ENB disable",
        "OPTION2 1 PWMA2 ENB enable",
    ),
    3: (
        "OPTION3 0 lvren disable",
        "OPTION3 1 lvren enable",
    ),
    4: (
        "OPTION4 00 buzzer RC2K",
        "OPTION4 01 buzzer RC4K",
        "OPTION4 10 buzzer RC6K",
        "OPTION4 11 buzzer PFD/PFDB",
    ),
    5: (
        "OPTION5 0 RC mode R external R",
        "OPTION5 1 RC mode R internal R",
    ),
    6: (
        "OPTION6 0 clock select resonator or external",
        "OPTION6 1 clock select RC mode",
    ),
}

# chip type 31 (outside-assembler table)
SLOT_TEXTS[31] = {
    1: (
        "OPTION1 0 CLOCK455K SELECT",
        "OPTION1 1 CLOCK3.64M SELECT",
    ),
    2: (
        "OPTION2 0 PB1 NMOS output",
        "OPTION2 1 PB1 CMOS output",
    ),
    3: (
        "OPTION3 0 PB2 NMOS output",
        "OPTION3 1 PB2 CMOS output",
    ),
    4: (
        "OPTION4 0 PB3 NMOS output",
        "OPTION4 1 PB3 CMOS output",
    ),
    5: (
        "OPTION5 0 PB4 NMOS output",
        "OPTION5 1 PB4 CMOS output",
    ),
    6: (
        "OPTION6 0 PB5 NMOS output",
        "OPTION6 1 PB5 CMOS output",
    ),
    7: (
        "OPTION7 0 PB6 NMOS output",
        "OPTION7 1 PB6 CMOS output",
    ),
    8: (
        "OPTION8 0 PB7 NMOS output",
        "OPTION8 1 PB7 CMOS output",
    ),
    9: (
        "OPTION10 0 External NPN transistor",
        "OPTION10 1 Built-in transistor or external PNP transistor",
    ),
    10: (
        "OPTION9 0 RC SELECT",
        "OPTION9 1 RESONATOR SELECT",
    ),
    11: (
        "OPTION11 00 0000 multi programming yes no",
        "OPTION11 01 F0F8 multi programming 1st time",
        "OPTION11 10 F4F9 multi programming 2nd time",
        "OPTION11 11 FCFB multi programming 3rd time",
    ),
}

# chip type 33 (4-bit table)
SLOT_TEXTS[33] = {
    1: (
        "OPTION1 00 INT0F low level trigger",
        "OPTION1 01 INT0F falling edge trigger",
        "OPTION1 10 INT0F rising edge trigger",
        "OPTION1 11 INT0F dual edge trigger",
    ),
    2: (
        "OPTION2 00 INT1F low level trigger",
        "OPTION2 01 INT1F falling edge trigger",
        "OPTION2 10 INT1F rising edge trigger",
        "OPTION2 11 INT1F dual edge trigger",
    ),
    3: (
        "OPTION3 0 PFDB output disable",
        "OPTION3 1 PFDB output enable",
    ),
}

# chip type 34 (4-bit table)
SLOT_TEXTS[34] = {
    1: (
        "OPTION1 0 PF0 resistor no pull-up",
        "OPTION1 1 PF0 resistor pull-up",
    ),
    2: (
        "OPTION2 0 PF1 resistor no pull-up",
        "OPTION2 1 PF1 resistor pull-up",
    ),
    3: (
        "OPTION3 0 PF2 resistor no pull-up",
        "OPTION3 1 PF2 resistor pull-up",
    ),
    4: (
        "OPTION4 0 PF3 resistor no pull-up",
        "OPTION4 1 PF3 resistor pull-up",
    ),
    5: (
        "OPTION5 00 INT0 low level trigger",
        "OPTION5 01 INT0 falling edge trigger",
        "OPTION5 10 INT0 rising edge trigger",
        "OPTION5 11 INT0 dual edge trigger",
    ),
    6: (
        "OPTION6 00 INT1 low level trigger",
        "OPTION6 01 INT1 falling edge trigger",
        "OPTION6 10 INT1 rising edge trigger",
        "OPTION6 11 INT1 dual edge trigger",
    ),
    7: (
        "OPTION7 0 VDD select 3V",
        "OPTION7 1 VDD select 5V",
    ),
    8: (
        "OPTION8 000 touch pad 0 enable",
        "OPTION8 001 touch pad 0-1 enable",
        "OPTION8 010 touch pad 0-2 enable",
        "OPTION8 011 touch pad 0-3 enable",
        "OPTION8 100 touch pad 0-4 enable",
        "OPTION8 101 touch pad 0-5 enable",
        "OPTION8 110 touch pad 0-6 enable",
        "OPTION8 111 touch pad 0-7 enable",
    ),
    9: (
        "OPTION9 00 4M RC built-in input port enable",
        "OPTION9 01 400K-8M Hz resonator/crystal ",
        "OPTION9 10 150K-4M Hz R external",
        "OPTION9 11 4M RC built-in input port enable",
    ),
    10: (
        "OPTION10 0 PFD1B output disable",
        "OPTION10 1 PFD1B output enable",
    ),
    11: (
        "OPTION11 0 PFD2B output disable",
        "OPTION11 1 PFD2B output enable",
    ),
}

# chip type 35 (4-bit table)
SLOT_TEXTS[35] = {
    1: (
        "OPTION1 0 PFDB output disable",
        "OPTION1 1 PFDB output enable",
    ),
    2: (
        "OPTION2 00 INT0 low level trigger",
        "OPTION2 01 INT0 falling edge trigger",
        "OPTION2 10 INT0 rising edge trigger",
        "OPTION2 11 INT0 dual edge trigger",
    ),
    3: (
        "OPTION3 000 touch pad 0 enable",
        "OPTION3 001 touch pad 0-1 enable",
        "OPTION3 010 touch pad 0-2 enable",
        "OPTION3 011 touch pad 0-3 enable",
        "OPTION3 100 touch pad 0-4 enable",
        "OPTION3 101 touch pad 0-5 enable",
        "OPTION3 110 touch pad 0-6 enable",
        "OPTION3 111 touch pad 0-7 enable",
    ),
    4: (
        "OPTION4 0 VDD select 3V",
        "OPTION4 1 VDD select 5V",
    ),
}

# chip type 41 (4-bit table)
SLOT_TEXTS[41] = {
    1: (
        "OPTION1 0 PE0 resistor no pull-up",
        "OPTION1 1 PE0 resistor pull-up",
    ),
    2: (
        "OPTION2 0 PE1 resistor no pull-up",
        "OPTION2 1 PE1 resistor pull-up",
    ),
    3: (
        "OPTION3 0 PE2 resistor no pull-up",
        "OPTION3 1 PE2 resistor pull-up",
    ),
    4: (
        "OPTION4 0 PE3 resistor no pull-up",
        "OPTION4 1 PE3 resistor pull-up",
    ),
    5: (
        "OPTION5 0 PF0 resistor no pull-up",
        "OPTION5 1 PF0 resistor pull-up",
    ),
    6: (
        "OPTION6 0 PF1 resistor no pull-up",
        "OPTION6 1 PF1 resistor pull-up",
    ),
    7: (
        "OPTION7 0 PF2 resistor no pull-up",
        "OPTION7 1 PF2 resistor pull-up",
    ),
    8: (
        "OPTION8 0 PF3 resistor no pull-up",
        "OPTION8 1 PF3 resistor pull-up",
    ),
    9: (
        "OPTION9 00 4M RC built-in input port enable",
        "OPTION9 01 400K-8M Hz resonator/crystal ",
        "OPTION9 10 150K-4M Hz R external",
        "OPTION9 11 4M RC built-in input port enable",
    ),
    10: (
        "OPTION10 0 PFDB output disable",
        "OPTION10 1 PFDB output enable",
    ),
    11: (
        "OPTION11 0 IROB output disable",
        "OPTION11 1 IROB output enable",
    ),
    12: (
        "OPTION12 00 INT0 low level trigger",
        "OPTION12 01 INT0 falling edge trigger",
        "OPTION12 10 INT0 rising edge trigger",
        "OPTION12 11 INT0 dual edge trigger",
    ),
    13: (
        "OPTION13 00 INT1 low level trigger",
        "OPTION13 01 INT1 falling edge trigger",
        "OPTION13 10 INT1 rising edge trigger",
        "OPTION13 11 INT1 dual edge trigger",
    ),
    14: (
        "OPTION14 0000 touch pad 0 enable",
        "OPTION14 0001 touch pad 0-1 enable",
        "OPTION14 0010 touch pad 0-2 enable",
        "OPTION14 0011 touch pad 0-3 enable",
        "OPTION14 0100 touch pad 0-4 enable",
        "OPTION14 0101 touch pad 0-5 enable",
        "OPTION14 0110 touch pad 0-6 enable",
        "OPTION14 0111 touch pad 0-7 enable",
        "OPTION14 1000 touch pad 0-8 enable",
        "OPTION14 1001 touch pad 0-9 enable",
        "OPTION14 1010 touch pad 0-10 enable",
        "OPTION14 1011 touch pad 0-11 enable",
        "OPTION14 1100 touch pad 0-12 enable",
        "OPTION14 1101 touch pad 0-13 enable",
        "OPTION14 1110 touch pad 0-14 enable",
        "OPTION14 1111 touch pad 0-15 enable",
    ),
    15: (
        "OPTION15 0 VDD select 3V",
        "OPTION15 1 VDD select 5V",
    ),
}

# chip type 43 (4-bit table)
SLOT_TEXTS[43] = {
    1: (
        "OPTION1 000 touch pad y0 enable",
        "OPTION1 001 touch pad y0-1 enable",
        "OPTION1 010 touch pad y0-2 enable",
        "OPTION1 011 touch pad y0-3 enable",
        "OPTION1 100 touch pad y0-4 enable",
        "OPTION1 101 touch pad y0-5 enable",
        "OPTION1 110 touch pad y0-6 enable",
        "OPTION1 111 touch pad y0-7 enable",
    ),
    2: (
        "OPTION2 00 INT0 low level trigger",
        "OPTION2 01 INT0 falling edge trigger",
        "OPTION2 10 INT0 rising edge trigger",
        "OPTION2 11 INT0 dual edge trigger",
    ),
    3: (
        "OPTION3 000 touch pad x0 enable",
        "OPTION3 001 touch pad x0-1 enable",
        "OPTION3 010 touch pad x0-2 enable",
        "OPTION3 011 touch pad x0-3 enable",
        "OPTION3 100 touch pad x0-4 enable",
        "OPTION3 101 touch pad x0-5 enable",
        "OPTION3 110 touch pad x0-6 enable",
        "OPTION3 111 touch pad x0-7 enable",
    ),
    4: (
        "OPTION4 0 VDD select 3V",
        "OPTION4 1 VDD select 5V",
    ),
}

# chip type 44 (4-bit table)
SLOT_TEXTS[44] = {
    1: (
        "OPTION1 00 INT0F low level trigger",
        "OPTION1 01 INT0F falling edge trigger",
        "OPTION1 10 INT0F rising edge trigger",
        "OPTION1 11 INT0F dual edge trigger",
    ),
    2: (
        "OPTION2 00 SYNCF low level trigger",
        "OPTION2 01 SYNCF falling edge trigger",
        "OPTION2 10 SYNCF rising edge trigger",
        "OPTION2 11 SYNCF dual edge trigger",
    ),
    3: (
        "OPTION3 0 PFDB output disable",
        "OPTION3 1 PFDB output enable",
    ),
}

# chip type 46 (4-bit table)
SLOT_TEXTS[46] = {
    1: (
        "OPTION1 00 4M RC built-in input port enable",
        "OPTION1 01 400K-8M Hz resonator/crystal ",
        "OPTION1 10 150K-4M Hz R external",
        "OPTION1 11 4M RC built-in input port enable",
    ),
    2: (
        "OPTION2 0 PFDB output disable",
        "OPTION2 1 PFDB output enable",
    ),
    3: (
        "OPTION3 0 IROB output disable",
        "OPTION3 1 IROB output enable",
    ),
    4: (
        "OPTION4 00 INT0 low level trigger",
        "OPTION4 01 INT0 falling edge trigger",
        "OPTION4 10 INT0 rising edge trigger",
        "OPTION4 11 INT0 dual edge trigger",
    ),
    5: (
        "OPTION5 00 INT1 low level trigger",
        "OPTION5 01 INT1 falling edge trigger",
        "OPTION5 10 INT1 rising edge trigger",
        "OPTION5 11 INT1 dual edge trigger",
    ),
    6: (
        "OPTION6 0 CPU type dual CPU",
        "OPTION6 1 CPU type single CPU",
    ),
    7: (
        "OPTION7 0 PF2 resistor no pull-up",
        "OPTION7 1 PF2 resistor pull-up",
    ),
    8: (
        "OPTION8 0 PF3 resistor no pull-up",
        "OPTION8 1 PF3 resistor pull-up",
    ),
    9: (
        "OPTION9 0 lVR select disable",
        "OPTION9 1 LVR select enable",
    ),
    10: (
        "OPTION10 00 f1 for CPUB,f2 for CPUA",
        "OPTION10 10 f1 and f2 for CPUB",
        "OPTION10 11 f1 and f2 for CPUA",
    ),
    11: (
        "OPTION11 0 TP function for CPUA",
        "OPTION11 1 TP function for CPUB",
    ),
    12: (
        "OPTION12 0 touch current select LSB 0.5uA",
        "OPTION12 1 touch current select LSB 1uA",
    ),
    13: (
        "OPTION13 0001 touch pad sleep channel select 0-1 enable",
        "OPTION13 0011 touch pad sleep channel select 0-3 enable",
        "OPTION13 0101 touch pad sleep channel select 0-5 enable",
        "OPTION13 0111 touch pad sleep channel select 0-7 enable",
        "OPTION13 1001 touch pad sleep channel select 0-9 enable",
        "OPTION13 1011 touch pad sleep channel select 0-11 enable",
        "OPTION13 1101 touch pad sleep channel select 0-13 enable",
        "OPTION13 1111 touch pad sleep channel select 0-15 enable",
    ),
    14: (
        "OPTION14 0000 touch pad 0 enable",
        "OPTION14 0001 touch pad 0-1 enable",
        "OPTION14 0010 touch pad 0-2 enable",
        "OPTION14 0011 touch pad 0-3 enable",
        "OPTION14 0100 touch pad 0-4 enable",
        "OPTION14 0101 touch pad 0-5 enable",
        "OPTION14 0110 touch pad 0-6 enable",
        "OPTION14 0111 touch pad 0-7 enable",
        "OPTION14 1000 touch pad 0-8 enable",
        "OPTION14 1001 touch pad 0-9 enable",
        "OPTION14 1010 touch pad 0-10 enable",
        "OPTION14 1011 touch pad 0-11 enable",
        "OPTION14 1100 touch pad 0-12 enable",
        "OPTION14 1101 touch pad 0-13 enable",
        "OPTION14 1110 touch pad 0-14 enable",
        "OPTION14 1111 touch pad 0-15 enable",
    ),
    15: (
        "OPTION15 0 3V pump",
        "OPTION15 1 5V no pump",
    ),
    16: (
        "OPTION16 0 LVR voltage 2.2V",
        "OPTION16 1 LVR voltage 3.0V",
    ),
    17: (
        "OPTION17 0 LDO output 2.7V",
        "OPTION17 1 LDO output 3.3V",
    ),
}

# chip type 47 (4-bit table)
SLOT_TEXTS[47] = {
    1: (
        "OPTION1 0 LVR disable",
        "OPTION1 1 LVR enable",
    ),
    2: (
        "OPTION2 0 CPU type dual CPU",
        "OPTION2 1 CPU type single CPU",
    ),
    3: (
        "OPTION3 00 INT0 low level trigger",
        "OPTION3 01 INT0 falling edge trigger",
        "OPTION3 10 INT0 rising edge trigger",
        "OPTION3 11 INT0 dual edge trigger",
    ),
    4: (
        "OPTION4 00 INT1 low level trigger",
        "OPTION4 01 INT1 falling edge trigger",
        "OPTION4 10 INT1 rising edge trigger",
        "OPTION4 11 INT1 dual edge trigger",
    ),
    5: (
        "OPTION5 0 TP function for CPUA",
        "OPTION5 1 TP function for CPUB",
    ),
    6: (
        "OPTION6 0 IIC function for CPUA",
        "OPTION6 1 IIC function for CPUB",
    ),
    7: (
        "OPTION7 0 PF2 resistor no pull-up",
        "OPTION7 1 PF2 resistor pull-up",
    ),
    8: (
        "OPTION8 0 PF3 resistor no pull-up",
        "OPTION8 1 PF3 resistor pull-up",
    ),
    9: (
        "OPTION9 00 4M RC built-in input port enable",
        "OPTION9 01 400K-8M Hz resonator/crystal ",
        "OPTION9 10 150K-4M Hz R external",
        "OPTION9 11 4M RC built-in input port enable",
    ),
    10: (
        "OPTION10 0 PFD1B output disable",
        "OPTION10 1 PFD1B output enable",
    ),
    11: (
        "OPTION11 0 PFD2B output disable",
        "OPTION11 1 PFD2B output enable",
    ),
    12: (
        "OPTION12 0 touch R select offset-0.5K",
        "OPTION12 1 touch R select no offset",
    ),
    13: (
        "OPTION13 00 f1 for CPUA,f2 for CPUB",
        "OPTION13 10 f1 and f2 for CPUA",
        "OPTION13 11 f1 and f2 for CPUB",
    ),
    14: (
        "OPTION14 0000 touch pad 0 enable",
        "OPTION14 0001 touch pad 0-1 enable",
        "OPTION14 0010 touch pad 0-2 enable",
        "OPTION14 0011 touch pad 0-3 enable",
        "OPTION14 0100 touch pad 0-4 enable",
        "OPTION14 0101 touch pad 0-5 enable",
        "OPTION14 0110 touch pad 0-6 enable",
        "OPTION14 0111 touch pad 0-7 enable",
        "OPTION14 1000 touch pad 0-8 enable",
        "OPTION14 1001 touch pad 0-9 enable",
        "OPTION14 1010 touch pad 0-10 enable",
        "OPTION14 1011 touch pad 0-11 enable",
        "OPTION14 1100 touch pad 0-12 enable",
        "OPTION14 1101 touch pad 0-13 enable",
        "OPTION14 1110 touch pad 0-14 enable",
        "OPTION14 1111 touch pad 0-15 enable",
    ),
    15: (
        "OPTION15 0001 touch pad sleep channel select 0-1 enable",
        "OPTION15 0011 touch pad sleep channel select 0-3 enable",
        "OPTION15 0101 touch pad sleep channel select 0-5 enable",
        "OPTION15 0111 touch pad sleep channel select 0-7 enable",
        "OPTION15 1001 touch pad sleep channel select 0-9 enable",
        "OPTION15 1011 touch pad sleep channel select 0-11 enable",
        "OPTION15 1101 touch pad sleep channel select 0-13 enable",
        "OPTION15 1111 touch pad sleep channel select 0-15 enable",
    ),
    16: (
        "OPTION16 0 LVR voltage 2.2V",
        "OPTION16 1 LVR voltage 3.0V",
    ),
    17: (
        "OPTION17 0 VDD select 3V pump",
        "OPTION17 1 VDD select 5V no pump",
    ),
    18: (
        "OPTION18 0 LDO output 2.7V",
        "OPTION18 1 LDO output 3.3V",
    ),
}

# chip type 50 (4-bit table)
SLOT_TEXTS[50] = {
    1: (
        "OPTION1 00 4M RC built-in input port enable",
        "OPTION1 01 400K-8M Hz resonator/crystal ",
        "OPTION1 10 150K-4M Hz R external",
        "OPTION1 11 4M RC built-in input port enable",
    ),
    2: (
        "OPTION2 00 buzzer RC2K",
        "OPTION2 01 buzzer RC4K",
        "OPTION2 10 buzzer RC6K",
        "OPTION2 11 buzzer PFD/PFDB",
    ),
    3: (
        "OPTION3 0 PA2 pin option input port",
        "OPTION3 1 PA2 pin option reset pin",
    ),
    4: (
        "OPTION4 0 lvren disable",
        "OPTION4 1 lvren enable",
    ),
}

# chip type 51 (4-bit table)
SLOT_TEXTS[51] = {
    1: (
        "OPTION1 0 PF0 resistor no pull-up",
        "OPTION1 1 PF0 resistor pull-up",
    ),
    2: (
        "OPTION2 0 PF1 resistor no pull-up",
        "OPTION2 1 PF1 resistor pull-up",
    ),
    3: (
        "OPTION3 0 PF2 resistor no pull-up",
        "OPTION3 1 PF2 resistor pull-up",
    ),
    4: (
        "OPTION4 0 PF3 resistor no pull-up",
        "OPTION4 1 PF3 resistor pull-up",
    ),
    5: (
        "OPTION5 00 INT0 low level trigger",
        "OPTION5 01 INT0 falling edge trigger",
        "OPTION5 10 INT0 rising edge trigger",
        "OPTION5 11 INT0 dual edge trigger",
    ),
    6: (
        "OPTION6 00 INT1 low level trigger",
        "OPTION6 01 INT1 falling edge trigger",
        "OPTION6 10 INT1 rising edge trigger",
        "OPTION6 11 INT1 dual edge trigger",
    ),
    7: (
        "OPTION7 0 PFD2B output disable",
        "OPTION7 1 PFD2B output enable",
    ),
    8: (
        "OPTION8 000 cann't be used",
        "OPTION8 001 cann't be used",
        "OPTION8 010 cann't be used",
        "OPTION8 011 touch pad 0-3 enable",
        "OPTION8 100 touch pad 0-4 enable",
        "OPTION8 101 touch pad 0-5 enable",
        "OPTION8 110 touch pad 0-6 enable",
        "OPTION8 111 touch pad 0-7 enable",
    ),
    9: (
        "OPTION9 00 4M RC built-in input port enable",
        "OPTION9 01 400K-8M Hz resonator/crystal ",
        "OPTION9 10 150K-4M Hz R external",
        "OPTION9 11 4M RC built-in input port enable",
    ),
    10: (
        "OPTION10 0 PFD1B output disable",
        "OPTION10 1 PFD1B output enable",
    ),
    11: (
        "OPTION11 0 3V(have pump ) & LVREN off",
        "OPTION11 1 5V(no pump) & LVREN on (2.1V~3.5V)",
    ),
}

# chip type 52 (4-bit table)
SLOT_TEXTS[52] = {
    1: (
        "OPTION1 0 PF0 resistor no pull-up",
        "OPTION1 1 PF0 resistor pull-up",
    ),
    2: (
        "OPTION2 0 PF1 resistor no pull-up",
        "OPTION2 1 PF1 resistor pull-up",
    ),
    3: (
        "OPTION3 0 PF2 resistor no pull-up",
        "OPTION3 1 PF2 resistor pull-up",
    ),
    4: (
        "OPTION4 0 PF3 resistor no pull-up",
        "OPTION4 1 PF3 resistor pull-up",
    ),
    5: (
        "OPTION5 00 INT0 low level trigger",
        "OPTION5 01 INT0 falling edge trigger",
        "OPTION5 10 INT0 rising edge trigger",
        "OPTION5 11 INT0 dual edge trigger",
    ),
    6: (
        "OPTION6 00 INT1 low level trigger",
        "OPTION6 01 INT1 falling edge trigger",
        "OPTION6 10 INT1 rising edge trigger",
        "OPTION6 11 INT1 dual edge trigger",
    ),
    7: (
        "OPTION7 0 VDD select 3V",
        "OPTION7 1 VDD select 5V",
    ),
    8: (
        "OPTION8 000 touch pad 0 enable",
        "OPTION8 001 touch pad 0-1 enable",
        "OPTION8 010 touch pad 0-2 enable",
        "OPTION8 011 touch pad 0-3 enable",
        "OPTION8 100 touch pad 0-4 enable",
        "OPTION8 101 touch pad 0-5 enable",
        "OPTION8 110 touch pad 0-6 enable",
        "OPTION8 111 touch pad 0-7 enable",
    ),
    9: (
        "OPTION9 00 4M RC built-in input port enable",
        "OPTION9 01 400K-8M Hz resonator/crystal ",
        "OPTION9 10 150K-4M Hz R external",
        "OPTION9 11 4M RC built-in input port enable",
    ),
    10: (
        "OPTION10 0 PFDB output disable",
        "OPTION10 1 PFDB output enable",
    ),
    11: (
        "OPTION11 0 IROB output disable",
        "OPTION11 1 IROB output enable",
    ),
}

# chip type 57 (4-bit table)
SLOT_TEXTS[57] = {
    1: (
        "OPTION1 0 PF0 resistor no pull-up",
        "OPTION1 1 PF0 resistor pull-up",
    ),
    2: (
        "OPTION2 0 PF1 resistor no pull-up",
        "OPTION2 1 PF1 resistor pull-up",
    ),
    3: (
        "OPTION3 0 PF2 resistor no pull-up",
        "OPTION3 1 PF2 resistor pull-up",
    ),
    4: (
        "OPTION4 0 PF3 resistor no pull-up",
        "OPTION4 1 PF3 resistor pull-up",
    ),
    5: (
        "OPTION5 00 INT0 low level trigger",
        "OPTION5 01 INT0 falling edge trigger",
        "OPTION5 10 INT0 rising edge trigger",
        "OPTION5 11 INT0 dual edge trigger",
    ),
    6: (
        "OPTION6 00 INT1 low level trigger",
        "OPTION6 01 INT1 falling edge trigger",
        "OPTION6 10 INT1 rising edge trigger",
        "OPTION6 11 INT1 dual edge trigger",
    ),
    7: (
        "OPTION7 0 LVR select disable",
        "OPTION7 1 LVR select enable",
    ),
    8: (
        "OPTION8 000 touch pad 0 enable",
        "OPTION8 001 touch pad 0-1 enable",
        "OPTION8 010 touch pad 0-2 enable",
        "OPTION8 011 touch pad 0-3 enable",
        "OPTION8 100 touch pad 0-4 enable",
        "OPTION8 101 touch pad 0-5 enable",
        "OPTION8 110 touch pad 0-6 enable",
        "OPTION8 111 touch pad 0-7 enable",
    ),
    9: (
        "OPTION9 00 4M RC built-in input port enable",
        "OPTION9 01 400K-8M Hz resonator/crystal ",
        "OPTION9 10 150K-4M Hz R external",
        "OPTION9 11 4M RC built-in input port enable",
    ),
    10: (
        "OPTION10 0 PFD1B output disable",
        "OPTION10 1 PFD1B output enable",
    ),
    11: (
        "OPTION11 0 PFD2B output disable",
        "OPTION11 1 PFD2B output enable",
    ),
    12: (
        "OPTION12 0 select dual CPU",
        "OPTION12 1 select single CPU",
    ),
}

# chip type 58 (4-bit table)
SLOT_TEXTS[58] = {
    1: (
        "OPTION1 0 RCOSC built-in",
        "OPTION1 1 RCOSC external",
    ),
    2: (
        "OPTION2 00 128KHz",
        "OPTION2 01 64KHz",
        "OPTION2 10 32KHz",
    ),
    3: (
        "OPTION3 00 no buzzer",
        "OPTION3 01 buzzer 2K",
        "OPTION3 10 buzzer 4K",
        "OPTION3 11 buzzer 5.3K",
    ),
    4: (
        "OPTION4 0 2COM LCD",
        "OPTION4 1 3COM LCD",
    ),
    5: (
        "OPTION5 0 kfx select slow",
        "OPTION5 1 kfx select fast",
    ),
}

# chip type 59 (4-bit table)
SLOT_TEXTS[59] = {
    1: (
        "OPTION1 0 PFDB output disable",
        "OPTION1 1 PFDB output enable",
    ),
    2: (
        "OPTION2 00 INT0 low level trigger",
        "OPTION2 01 INT0 falling edge trigger",
        "OPTION2 10 INT0 rising edge trigger",
        "OPTION2 11 INT0 dual edge trigger",
    ),
    3: (
        "OPTION3 000 touch pad 0 enable",
        "OPTION3 001 touch pad 0-1 enable",
        "OPTION3 010 touch pad 0-2 enable",
        "OPTION3 011 touch pad 0-3 enable",
        "OPTION3 100 touch pad 0-4 enable",
        "OPTION3 101 touch pad 0-5 enable",
        "OPTION3 110 touch pad 0-6 enable",
        "OPTION3 111 touch pad 0-7 enable",
    ),
    4: (
        "OPTION4 0 LVREN off",
        "OPTION4 1 LVREN on (2.1V~3.5V)",
    ),
}

# chip type 62 (4-bit table)
SLOT_TEXTS[62] = {
    1: (
        "OPTION1 00 INT0 low level trigger",
        "OPTION1 01 INT0 falling edge trigger",
        "OPTION1 10 INT0 rising edge trigger",
        "OPTION1 11 INT0 dual edge trigger",
    ),
    2: (
        "OPTION2 00 INT1 low level trigger",
        "OPTION2 01 INT1 falling edge trigger",
        "OPTION2 10 INT1 rising edge trigger",
        "OPTION2 11 INT1 dual edge trigger",
    ),
    3: (
        "OPTION3 0 LVR output 2.2v",
        "OPTION3 1 LVR output 3.0v",
    ),
    4: (
        "OPTION4 0 PSR select low PSR",
        "OPTION4 1 PSR select high PSR",
    ),
    5: (
        "OPTION5 00 PC3 PWM/PFD disable",
        "OPTION5 01 PC3 PWM/PFD PWM/PFD2",
        "OPTION5 10 PC3 PWM/PFD PFD1",
        "OPTION5 11 PC3 PWM/PFD INT0",
    ),
    6: (
        "OPTION6 00 PD0 PWM/PFD disable",
        "OPTION6 01 PD0 PWM/PFD PWM/PFD2",
        "OPTION6 10 PD0 PWM/PFD PFD1",
        "OPTION6 11 PD0 PWM/PFD INT1",
    ),
    7: (
        "OPTION7 0 LDO output 2.7v",
        "OPTION7 1 LDO output 4.2v",
    ),
    8: (
        "OPTION8 0000 touch pad 0 enable",
        "OPTION8 0001 touch pad 0-1 enable",
        "OPTION8 0010 touch pad 0-2 enable",
        "OPTION8 0011 touch pad 0-3 enable",
        "OPTION8 0100 touch pad 0-4 enable",
        "OPTION8 0101 touch pad 0-5 enable",
        "OPTION8 0110 touch pad 0-6 enable",
        "OPTION8 0111 touch pad 0-7 enable",
        "OPTION8 1000 no touch key",
        "OPTION8 1001 touch pad 1 enable",
        "OPTION8 1010 touch pad 1-2 enable",
        "OPTION8 1011 touch pad 1-3 enable",
        "OPTION8 1100 touch pad 1-4 enable",
        "OPTION8 1101 touch pad 1-5 enable",
        "OPTION8 1110 touch pad 1-6 enable",
        "OPTION8 1111 touch pad 1-7 enable",
    ),
    9: (
        "OPTION9 0 touch R select offset 0.5k",
        "OPTION9 1 touch R select no offset",
    ),
    10: (
        "OPTION10 0 LVR disable",
        "OPTION10 1 LVR enable",
    ),
}

# chip type 63 (4-bit table)
SLOT_TEXTS[63] = {
    1: (
        "OPTION1 00 INT0 low level trigger",
        "OPTION1 01 INT0 falling edge trigger",
        "OPTION1 10 INT0 rising edge trigger",
        "OPTION1 11 INT0 dual edge trigger",
    ),
    2: (
        "OPTION2 00 INT1 low level trigger",
        "OPTION2 01 INT1 falling edge trigger",
        "OPTION2 10 INT1 rising edge trigger",
        "OPTION2 11 INT1 dual edge trigger",
    ),
    3: (
        "OPTION3 0 LVR output 2.2v",
        "OPTION3 1 LVR output 3.0v",
    ),
    4: (
        "OPTION4 0 PSR select low PSR",
        "OPTION4 1 PSR select high PSR",
    ),
    5: (
        "OPTION5 00 PC3 PWM/PFD disable",
        "OPTION5 01 PC3 PWM/PFD PWM/PFD2",
        "OPTION5 10 PC3 PWM/PFD PFD1",
        "OPTION5 11 PC3 PWM/PFD INT0",
    ),
    6: (
        "OPTION6 00 PD0 PWM/PFD disable",
        "OPTION6 01 PD0 PWM/PFD PWM/PFD2",
        "OPTION6 10 PD0 PWM/PFD PFD1",
        "OPTION6 11 PD0 PWM/PFD INT1",
    ),
    7: (
        "OPTION7 0 LDO output 2.4v",
        "OPTION7 1 LDO output 3.0v",
    ),
    8: (
        "OPTION8 000 touch pad 0 enable",
        "OPTION8 001 touch pad 0-1 enable",
        "OPTION8 010 touch pad 0-2 enable",
        "OPTION8 011 touch pad 0-3 enable",
        "OPTION8 100 touch pad 0-4 enable",
        "OPTION8 101 touch pad 0-5 enable",
        "OPTION8 110 touch pad 0-6 enable",
        "OPTION8 111 touch pad 0-7 enable",
    ),
    9: (
        "OPTION9 0 low power channel off",
        "OPTION9 1 low power channel on",
    ),
    10: (
        "OPTION10 0 LVR disable",
        "OPTION10 1 LVR enable",
    ),
}

# chip type 64 (4-bit table)
SLOT_TEXTS[64] = {
    1: (
        "OPTION1 00 4M RC built-in input port enable",
        "OPTION1 01 400K-8M Hz resonator/crystal ",
        "OPTION1 10 150K-4M Hz R external",
        "OPTION1 11 4M RC built-in input port enable",
    ),
    2: (
        "OPTION2 0 time base internal RC",
        "OPTION2 1 time base RTC 32KHz",
    ),
    3: (
        "OPTION3 0 bias r type",
        "OPTION3 1 bias c type",
    ),
    4: (
        "OPTION4 0000 SEG33-SEG26",
        "OPTION4 1000 SEG32-SEG26,PD3,",
        "OPTION4 1001 SEG31-SEG26,PD3-PD2",
        "OPTION4 1010 SEG30-SEG26,PD3-PD1",
        "OPTION4 1011 SEG29-SEG26,PD3-PD0",
        "OPTION4 1100 SEG28-SEG26,PD3-PD0,PC3",
        "OPTION4 1101 SEG27-SEG26,PD3-PD0,PC3-PC2",
        "OPTION4 1110 SEG26,PD3-PD0,PC3-PC1",
        "OPTION4 1111 PD3-PD0,PC3-PC0",
    ),
    5: (
        "OPTION5 0 External NPN transistor",
        "OPTION5 1 Built-in transistor or external PNP transistor",
    ),
}

# chip type 65 (4-bit table)
SLOT_TEXTS[65] = {
    1: (
        "OPTION1 00 INT0 low level trigger",
        "OPTION1 01 INT0 falling edge trigger",
        "OPTION1 10 INT0 rising edge trigger",
        "OPTION1 11 INT0 dual edge trigger",
    ),
    2: (
        "OPTION2 0 LVR disable",
        "OPTION2 1 LVR enable",
    ),
    3: (
        "OPTION3 0 normal IO",
        "OPTION3 1 special IO",
    ),
    4: (
        "OPTION4 0000 touch pad 0 enable",
        "OPTION4 0001 touch pad 0-1 enable",
        "OPTION4 0010 touch pad 0-2 enable",
        "OPTION4 0011 touch pad 0-3 enable",
        "OPTION4 0100 touch pad 0-4 enable",
        "OPTION4 0101 touch pad 0-5 enable",
        "OPTION4 0110 touch pad 0-6 enable",
        "OPTION4 0111 touch pad 0-7 enable",
        "OPTION4 1000 touch pad 0-8 enable",
        "OPTION4 1001 touch pad 0-9 enable",
        "OPTION4 1010 touch pad 0-10 enable",
        "OPTION4 1011 touch pad 0-11 enable",
    ),
    5: (
        "OPTION5 0 SMT",
        "OPTION5 1 CMP",
    ),
}

# chip type 66 (4-bit table)
SLOT_TEXTS[66] = {
    1: (
        "OPTION1 0 internal 910kHz osc",
        "OPTION1 1 external R osc ",
    ),
    2: (
        "OPTION2 00 lvd 2.0v",
        "OPTION2 01 lvd 2.2v",
        "OPTION2 10 lvd 3.3v",
        "OPTION2 11 lvd 4.5v",
    ),
    3: (
        "OPTION3 0 into falling edge trigger",
        "OPTION3 1 into rising edge trigger",
    ),
    4: (
        "OPTION4 0 int1 falling edge trigger",
        "OPTION4 1 int1 rising edge trigger",
    ),
    5: (
        "OPTION5 0 int2 falling edge trigger",
        "OPTION5 1 int2 rising edge trigger",
    ),
    6: (
        "OPTION6 0 int3 falling edge trigger",
        "OPTION6 1 int3 rising edge trigger",
    ),
}

# chip type 67 (8-bit RISC table)
SLOT_TEXTS[67] = {
    1: (
        "OPTION1 0 watch dog enable",
        "OPTION1 1 watch dog disable",
    ),
    2: (
        "OPTION2 0 LVR disable",
        "OPTION2 1 LVR enable",
    ),
    3: (
        "OPTION3 0 PA5 is RESETB",
        "OPTION3 1 PA5 is input only",
    ),
    4: (
        "OPTION4 00 LVR voltage 4.5V",
        "OPTION4 01 LVR voltage 4.2V",
        "OPTION4 10 LVR voltage 2.7V",
        "OPTION4 11 LVR voltage 2.5V",
    ),
    5: (
        "OPTION5 000 LP oscillator",
        "OPTION5 001 XT oscillator",
        "OPTION5 010 reserved",
        "OPTION5 011 EC PA6 CLKI",
        "OPTION5 100 INTRC oscillator PA6 PA7",
        "OPTION5 101 INTRC oscillator CLKO PA7",
        "OPTION5 110 ER oscillator PA6 RES",
        "OPTION5 111 ER oscillator CLKO RES",
    ),
}

# chip type 68 (8-bit RISC table)
SLOT_TEXTS[68] = {
    1: (
        "OPTION1 0 watch dog disable",
        "OPTION1 1 watch dog enable",
    ),
    2: (
        "OPTION2 0 LVR disable",
        "OPTION2 1 LVR enable",
    ),
    3: (
        "OPTION3 0 PA5 is input only",
        "OPTION3 1 PA5 is RESETB",
    ),
    4: (
        "OPTION4 00 LVR voltage 4.5V",
        "OPTION4 01 LVR voltage 4.2V",
        "OPTION4 10 LVR voltage 2.7V",
        "OPTION4 11 LVR voltage 2.5V",
    ),
    5: (
        "OPTION5 0 pB7 is INT",
        "OPTION5 1 PB0 is INT",
    ),
    6: (
        "OPTION6 0 ADC enable",
        "OPTION6 1 ADC disable",
    ),
    7: (
        "OPTION7 000 LP oscillator",
        "OPTION7 001 XT oscillator",
        "OPTION7 010 reserved",
        "OPTION7 011 EC PA6 CLKI",
        "OPTION7 100 INTRC oscillator PA6 PA7",
        "OPTION7 101 INTRC oscillator CLKO PA7",
        "OPTION7 110 ER oscillator PA6 RES",
        "OPTION7 111 ER oscillator CLKO RES",
    ),
}

# chip type 70 (4-bit table)
SLOT_TEXTS[70] = {
    1: (
        "OPTION1 0 PF0 resistor no pull-up",
        "OPTION1 1 PF0 resistor pull-up",
    ),
    2: (
        "OPTION2 0 PF1 resistor no pull-up",
        "OPTION2 1 PF1 resistor pull-up",
    ),
    3: (
        "OPTION3 0 PF2 resistor no pull-up",
        "OPTION3 1 PF2 resistor pull-up",
    ),
    4: (
        "OPTION4 0 PF3 resistor no pull-up",
        "OPTION4 1 PF3 resistor pull-up",
    ),
    5: (
        "OPTION5 00 INT0 low level trigger",
        "OPTION5 01 INT0 falling edge trigger",
        "OPTION5 10 INT0 rising edge trigger",
        "OPTION5 11 INT0 dual edge trigger",
    ),
    6: (
        "OPTION6 00 INT1 low level trigger",
        "OPTION6 01 INT1 falling edge trigger",
        "OPTION6 10 INT1 rising edge trigger",
        "OPTION6 11 INT1 dual edge trigger",
    ),
    7: (
        "OPTION7 0 PFD2B output disable",
        "OPTION7 1 PFD2B output enable",
    ),
    8: (
        "OPTION8 000 cann't be used",
        "OPTION8 001 cann't be used",
        "OPTION8 010 cann't be used",
        "OPTION8 011 touch pad 0-3 enable",
        "OPTION8 100 touch pad 0-4 enable",
        "OPTION8 101 touch pad 0-5 enable",
        "OPTION8 110 touch pad 0-6 enable",
        "OPTION8 111 touch pad 0-7 enable",
    ),
    9: (
        "OPTION9 00 4M RC built-in input port enable",
        "OPTION9 01 400K-8M Hz resonator/crystal ",
        "OPTION9 10 150K-4M Hz R external",
        "OPTION9 11 4M RC built-in input port enable",
    ),
    10: (
        "OPTION10 0 PFD1B output disable",
        "OPTION10 1 PFD1B output enable",
    ),
    11: (
        "OPTION11 0 3V(have pump ) & LVREN off",
        "OPTION11 1 5V(no pump) & LVREN on (2.1V~3.5V)",
    ),
    12: (
        "OPTION12 0 dual cpu select",
        "OPTION12 1 single cpu select",
    ),
}

# chip type 71 (4-bit table)
SLOT_TEXTS[71] = {
    1: (
        "OPTION1 0 resonator",
        "OPTION1 1 RC",
    ),
    2: (
        "OPTION2 0 PD2 NMOS output",
        "OPTION2 1 PD2 CMOS output",
    ),
    3: (
        "OPTION3 0 PD3 NMOS output",
        "OPTION3 1 PD3 CMOS output",
    ),
    4: (
        "OPTION4 00 rom select 1k",
        "OPTION4 01 rom select 2k",
        "OPTION4 10 rom select reserved 1k",
    ),
}

# chip type 72 (8-bit RISC table)
SLOT_TEXTS[72] = {
    1: (
        "OPTION1 0 watch dog disable",
        "OPTION1 1 watch dog enable",
    ),
    2: (
        "OPTION2 0 MCLREB enable",
        "OPTION2 1 MCLREB disable",
    ),
    3: (
        "OPTION3 00 LVR voltage 4.2V",
        "OPTION3 01 LVR voltage 3.3V",
        "OPTION3 10 LVR voltage 3.15V",
        "OPTION3 11 LVR voltage 2.1V",
    ),
    4: (
        "OPTION4 0 PWM0's period timer1",
        "OPTION4 1 PWM0's period timer2",
    ),
    5: (
        "OPTION5 0 PC3 input disable",
        "OPTION5 1 PC3 input enable",
    ),
    6: (
        "OPTION6 0 PWM0 waveform start0",
        "OPTION6 1 PWM0 waveform start1",
    ),
    7: (
        "OPTION7 0000 touch pad 0 enable",
        "OPTION7 0001 touch pad 0-1 enable",
        "OPTION7 0010 touch pad 0-2 enable",
        "OPTION7 0011 touch pad 0-3 enable",
        "OPTION7 0100 touch pad 0-4 enable",
        "OPTION7 0101 touch pad 0-5 enable",
        "OPTION7 0110 touch pad 0-6 enable",
        "OPTION7 0111 touch pad 0-7 enable",
        "OPTION7 1000 touch pad 0-8 enable",
        "OPTION7 1001 touch pad 0-9 enable",
        "OPTION7 1010 touch pad 0-10 enable",
        "OPTION7 1011 touch pad 0-11 enable",
        "OPTION7 1100 touch pad 0-12 enable",
        "OPTION7 1101 touch pad 0-13 enable",
        "OPTION7 1110 touch pad 0-14 enable",
        "OPTION7 1111 touch pad 0-15 enable",
    ),
}

# chip type 73 (8-bit RISC table)
SLOT_TEXTS[73] = {
    1: (
        "OPTION1 0 watch dog disable",
        "OPTION1 1 watch dog enable",
    ),
    2: (
        "OPTION2 0 BOR disable",
        "OPTION2 1 BOR enable",
    ),
    3: (
        "OPTION3 0 PA5 is MCLREB",
        "OPTION3 1 PA5 is input",
    ),
    4: (
        "OPTION4 00 BOR voltage 4.5V",
        "OPTION4 01 BOR voltage 3.3V",
        "OPTION4 10 BOR voltage 2.4V",
        "OPTION4 11 BOR voltage 2.1V",
    ),
    5: (
        "OPTION5 0 PB0 is INT",
        "OPTION5 1 PB7 is INT",
    ),
    6: (
        "OPTION6 0 V53B VDD 3V",
        "OPTION6 1 V53B VDD 5V",
    ),
    7: (
        "OPTION7 000 LP oscillator",
        "OPTION7 001 XT oscillator",
        "OPTION7 010 HS oscillator",
        "OPTION7 011 EC PA6 CLKI",
        "OPTION7 100 INTRC oscillator PA6 PA7",
        "OPTION7 101 INTRC oscillator CLKO PA7",
        "OPTION7 110 ER oscillator PA6 RES",
        "OPTION7 111 ER oscillator CLKO RES",
    ),
    8: (
        "OPTION8 00 high frequency low pass 10ns",
        "OPTION8 01 high frequency low pass 0ns",
        "OPTION8 10 high frequency low pass 30ns",
        "OPTION8 11 high frequency low pass 20ns",
    ),
}

# chip type 74 (8-bit RISC table)
SLOT_TEXTS[74] = {
    1: (
        "OPTION1 0 watch dog disable",
        "OPTION1 1 watch dog enable",
    ),
    2: (
        "OPTION2 0 MCLRE disable",
        "OPTION2 1 MCLRE enable",
    ),
    3: (
        "OPTION3 00 LVR voltage 4.2V",
        "OPTION3 01 LVR voltage 3.3V",
        "OPTION3 10 LVR voltage 3.15V",
        "OPTION3 11 LVR voltage 2.1V",
    ),
    4: (
        "OPTION4 0 PWM0's period timer1",
        "OPTION4 1 PWM0's period timer2",
    ),
    5: (
        "OPTION5 0 PC3 input disable",
        "OPTION5 1 PC3 input enable",
    ),
    6: (
        "OPTION6 0 PWM0 waveform start0",
        "OPTION6 1 PWM0 waveform start1",
    ),
    7: (
        "OPTION7 0000 touch pad 0 enable",
        "OPTION7 0001 touch pad 0-1 enable",
        "OPTION7 0010 touch pad 0-2 enable",
        "OPTION7 0011 touch pad 0-3 enable",
        "OPTION7 0100 touch pad 0-4 enable",
        "OPTION7 0101 touch pad 0-5 enable",
        "OPTION7 0110 touch pad 0-6 enable",
        "OPTION7 0111 touch pad 0-7 enable",
        "OPTION7 1000 touch pad 0-8 enable",
        "OPTION7 1001 touch pad 0-9 enable",
        "OPTION7 1010 touch pad 0-10 enable",
        "OPTION7 1011 touch pad 0-11 enable",
        "OPTION7 1100 touch pad 0-12 enable",
        "OPTION7 1101 touch pad 0-13 enable",
        "OPTION7 1110 touch pad 0-14 enable",
        "OPTION7 1111 touch pad 0-15 enable",
    ),
}

# chip type 75 (4-bit table)
SLOT_TEXTS[75] = {
    1: (
        "OPTION1 0 PWM0 waveform start0",
        "OPTION1 1 PWM0 waveform start1",
    ),
    2: (
        "OPTION2 0 PWM1 waveform start0",
        "OPTION2 1 PWM1 waveform start1",
    ),
    3: (
        "OPTION3 0 PWM2 waveform start0",
        "OPTION3 1 PWM2 waveform start1",
    ),
    4: (
        "OPTION4 00 INT0 low level trigger",
        "OPTION4 01 INT0 falling edge trigger",
        "OPTION4 10 INT0 rising edge trigger",
        "OPTION4 11 INT0 dual edge trigger",
    ),
    5: (
        "OPTION5 00 INT1 low level trigger",
        "OPTION5 01 INT1 falling edge trigger",
        "OPTION5 10 INT1 rising edge trigger",
        "OPTION5 11 INT1 dual edge trigger",
    ),
    6: (
        "OPTION6 0 LVR disable",
        "OPTION6 1 LVR enable",
    ),
    7: (
        "OPTION7 0 SMT",
        "OPTION7 1 CMP",
    ),
    8: (
        "OPTION8 0 normal IO",
        "OPTION8 1 special IO",
    ),
}

# chip type 76 (4-bit table)
SLOT_TEXTS[76] = {
    1: (
        "OPTION1 0 LVR voltage 2.2V",
        "OPTION1 1 LVR voltage 3.0V",
    ),
    2: (
        "OPTION2 0 PWM0 waveform start0",
        "OPTION2 1 PWM0 waveform start1",
    ),
    3: (
        "OPTION3 0 PWM1 waveform start0",
        "OPTION3 1 PWM1 waveform start1",
    ),
    4: (
        "OPTION4 0 PWM2 waveform start0",
        "OPTION4 1 PWM2 waveform start1",
    ),
    5: (
        "OPTION5 00 INT0 low level trigger",
        "OPTION5 01 INT0 falling edge trigger",
        "OPTION5 10 INT0 rising edge trigger",
        "OPTION5 11 INT0 dual edge trigger",
    ),
    6: (
        "OPTION6 00 INT1 low level trigger",
        "OPTION6 01 INT1 falling edge trigger",
        "OPTION6 10 INT1 rising edge trigger",
        "OPTION6 11 INT1 dual edge trigger",
    ),
    7: (
        "OPTION7 0 INT0 function pad select PB3",
        "OPTION7 1 INT0 function pad select PA0",
    ),
    8: (
        "OPTION8 0 INT1 function pad select PB2",
        "OPTION8 1 INT1 function pad select PB0",
    ),
    9: (
        "OPTION9 0 PWM0 function pad select PA2",
        "OPTION9 1 PWM0 function pad select PB0",
    ),
    10: (
        "OPTION10 0 PWM1 function pad select PA1",
        "OPTION10 1 PWM1 function pad select PB1",
    ),
    11: (
        "OPTION11 0 LDO voltage 2.7V",
        "OPTION11 1 LDO voltage 4.2V",
    ),
    12: (
        "OPTION12 0 LVR disable",
        "OPTION12 1 LVR enable",
    ),
    13: (
        "OPTION13 0 normal IO",
        "OPTION13 1 special IO",
    ),
    14: (
        "OPTION14 00 PWM2 function pad select PA0",
        "OPTION14 01 PWM2 function pad select PA0",
        "OPTION14 10 PWM2 function pad select PB2",
        "OPTION14 11 PWM2 function pad select PA0 & PB2",
    ),
}

# chip type 77 (4-bit table)
SLOT_TEXTS[77] = {
    1: (
        "OPTION1 00 INT0 low level trigger",
        "OPTION1 01 INT0 falling edge trigger",
        "OPTION1 10 INT0 rising edge trigger",
        "OPTION1 11 INT0 dual edge trigger",
    ),
    2: (
        "OPTION2 0 LVR disable",
        "OPTION2 1 LVR enable",
    ),
    3: (
        "OPTION3 0 normal IO",
        "OPTION3 1 special IO",
    ),
    4: (
        "OPTION4 0000 touch pad 0 enable",
        "OPTION4 0001 touch pad 0-1 enable",
        "OPTION4 0010 touch pad 0-2 enable",
        "OPTION4 0011 touch pad 0-3 enable",
        "OPTION4 0100 touch pad 0-4 enable",
        "OPTION4 0101 touch pad 0-5 enable",
        "OPTION4 0110 touch pad 0-6 enable",
        "OPTION4 0111 touch pad 0-7 enable",
        "OPTION4 1000 touch pad 0-8 enable",
        "OPTION4 1001 touch pad 0-9 enable",
    ),
    5: (
        "OPTION5 0 SMT",
        "OPTION5 1 CMP",
    ),
}

# chip type 79 (8-bit RISC table)
SLOT_TEXTS[79] = {
    1: (
        "OPTION1 0 WDTE disable",
        "OPTION1 1 WDTE enable",
    ),
    2: (
        "OPTION2 0 MCLREB enable",
        "OPTION2 1 MCLREB disable",
    ),
    3: (
        "OPTION3 0 LDOS 4.2V",
        "OPTION3 1 LDOS 2.7V",
    ),
    4: (
        "OPTION4 0 LVRS 3.3V",
        "OPTION4 1 LVRS 2.1V",
    ),
    5: (
        "OPTION5 0 INTS PC0",
        "OPTION5 1 INTS PB0",
    ),
    6: (
        "OPTION6 0 PWM0S PC3",
        "OPTION6 1 PWM0S PB0",
    ),
    7: (
        "OPTION7 0 PWM1S PC4",
        "OPTION7 1 PWM1S PB1",
    ),
    8: (
        "OPTION8 0 start0",
        "OPTION8 1 start1",
    ),
}

# chip type 80 (4-bit table)
SLOT_TEXTS[80] = {
    1: (
        "OPTION1 00 INT0 low level trigger",
        "OPTION1 01 INT0 falling edge trigger",
        "OPTION1 10 INT0 rising edge trigger",
        "OPTION1 11 INT0 dual edge trigger",
    ),
    2: (
        "OPTION2 0 normal IO",
        "OPTION2 1 special IO",
    ),
    3: (
        "OPTION3 0000 touch pad 0 enable",
        "OPTION3 0001 touch pad 0-1 enable",
        "OPTION3 0010 touch pad 0-2 enable",
        "OPTION3 0011 touch pad 0-3 enable",
        "OPTION3 0100 touch pad 0-4 enable",
        "OPTION3 0101 touch pad 0-5 enable",
        "OPTION3 0110 touch pad 0-6 enable",
        "OPTION3 0111 touch pad 0-7 enable",
        "OPTION3 1000 touch pad 0-8 enable",
        "OPTION3 1001 touch pad 0-9 enable",
    ),
    4: (
        "OPTION4 0 SMT",
        "OPTION4 1 CMP",
    ),
}

# chip type 81 (4-bit table)
SLOT_TEXTS[81] = {
    1: (
        "OPTION1 00 INT0 low level trigger",
        "OPTION1 01 INT0 falling edge trigger",
        "OPTION1 10 INT0 rising edge trigger",
        "OPTION1 11 INT0 dual edge trigger",
    ),
    2: (
        "OPTION2 00 INT1 low level trigger",
        "OPTION2 01 INT1 falling edge trigger",
        "OPTION2 10 INT1 rising edge trigger",
        "OPTION2 11 INT1 dual edge trigger",
    ),
    3: (
        "OPTION3 0 INT1 function pad select PB2",
        "OPTION3 1 INT1 function pad select PB0",
    ),
    4: (
        "OPTION4 0 LVR disable",
        "OPTION4 1 LVR enable",
    ),
}

# chip type 82 (4-bit table)
SLOT_TEXTS[82] = {
    1: (
        "OPTION1 00 INT0 low level trigger",
        "OPTION1 01 INT0 falling edge trigger",
        "OPTION1 10 INT0 rising edge trigger",
        "OPTION1 11 INT0 dual edge trigger",
    ),
    2: (
        "OPTION2 0 normal IO",
        "OPTION2 1 special IO",
    ),
    3: (
        "OPTION3 0000 touch pad 0 enable",
        "OPTION3 0001 touch pad 0-1 enable",
        "OPTION3 0010 touch pad 0-2 enable",
        "OPTION3 0011 touch pad 0-3 enable",
        "OPTION3 0100 touch pad 0-4 enable",
        "OPTION3 0101 touch pad 0-5 enable",
        "OPTION3 0110 touch pad 0-6 enable",
        "OPTION3 0111 touch pad 0-7 enable",
        "OPTION3 1000 touch pad 0-8 enable",
        "OPTION3 1001 touch pad 0-9 enable",
        "OPTION3 1010 touch pad 0-10 enable",
        "OPTION3 1011 touch pad 0-11 enable",
        "OPTION3 1100 touch pad 0-12 enable",
        "OPTION3 1101 touch pad 0-13 enable",
    ),
    4: (
        "OPTION4 0 SMT",
        "OPTION4 1 CMP",
    ),
}

# chip type 83 (4-bit table)
SLOT_TEXTS[83] = {
    1: (
        "OPTION1 0 PWM0 waveform start0",
        "OPTION1 1 PWM0 waveform start1",
    ),
    2: (
        "OPTION2 0 PWM1 waveform start0",
        "OPTION2 1 PWM1 waveform start1",
    ),
    3: (
        "OPTION3 0 PWM2 waveform start0",
        "OPTION3 1 PWM2 waveform start1",
    ),
    4: (
        "OPTION4 00 INT0 low level trigger",
        "OPTION4 01 INT0 falling edge trigger",
        "OPTION4 10 INT0 rising edge trigger",
        "OPTION4 11 INT0 dual edge trigger",
    ),
    5: (
        "OPTION5 00 INT1 low level trigger",
        "OPTION5 01 INT1 falling edge trigger",
        "OPTION5 10 INT1 rising edge trigger",
        "OPTION5 11 INT1 dual edge trigger",
    ),
    6: (
        "OPTION6 0 SMT",
        "OPTION6 1 CMP",
    ),
}

# chip types with the same texts as an earlier type
SLOT_TEXTS[11] = SLOT_TEXTS[2]
SLOT_TEXTS[12] = SLOT_TEXTS[2]
SLOT_TEXTS[13] = SLOT_TEXTS[10]
SLOT_TEXTS[32] = SLOT_TEXTS[31]
SLOT_TEXTS[48] = SLOT_TEXTS[28]
SLOT_TEXTS[55] = SLOT_TEXTS[31]
SLOT_TEXTS[60] = SLOT_TEXTS[47]
SLOT_TEXTS[69] = SLOT_TEXTS[58]
SLOT_TEXTS[78] = SLOT_TEXTS[66]
SLOT_TEXTS[89] = SLOT_TEXTS[82]
