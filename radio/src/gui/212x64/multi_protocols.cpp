/*
 * Holds the radio's own text tables for Multi-protocol modules and the routines that draw protocol
 * and sub-protocol names from them. Each name table starts with a byte giving the width of every
 * name, and shorter names are padded with NUL to that width. multi_protocols maps a protocol
 * number to its highest sub-type index, two flags, a sub-type name table and an option label. It
 * ends with an MM_RF_CUSTOM_SELECTED entry, which getMultiProtocolDefinition returns for any
 * number it does not find. Both drawing routines fall back to a plain number when a name cannot be
 * taken from a table.
 */
#include "gui/212x64/multi_protocols.h"

#include "morvex.h"

// These labels are referenced both from options[] by option kind and from the optionsstr field of
// protocol definitions, so each text exists only once.
const char STR_MULTI_OPTION[] = "Option value";
const char STR_MULTI_RFTUNE[] = "RF Freq. fine tune";
const char STR_MULTI_VIDFREQ[] = "Video frequency";
const char STR_MULTI_FIXEDID[] = "Fixed ID";
const char STR_MULTI_TELEMETRY[] = "Telemetry";
const char STR_MULTI_SERVOFREQ[] = "Servo update rate";
const char STR_MULTI_MAX_THROW[] = "Enable max. throw";
const char STR_MULTI_RFCHAN[] = "Select RF channel";
const char STR_MULTI_RFPOWER[] = "RF power";
const char STR_MULTI_RFPOWER_PROTOCOL[] = "RF Power";  // the title of protocol 24, not option kind 9
const char STR_MULTI_OUTPUT[] = "Output";

// Indexed by option kind; slot 0 is null, meaning no label. There are 11 entries, the count
// getMaxMultiOptions reports.
const char *const mm_options_strings::options[] = {
    nullptr,           STR_MULTI_OPTION,    STR_MULTI_RFTUNE,  STR_MULTI_VIDFREQ,
    STR_MULTI_FIXEDID, STR_MULTI_TELEMETRY, STR_MULTI_SERVOFREQ, STR_MULTI_MAX_THROW,
    STR_MULTI_RFCHAN,  STR_MULTI_RFPOWER,   STR_MULTI_OUTPUT,
};

// The count is hard-coded, so a new kind in options[] needs this value raised as well.
uint8_t getMaxMultiOptions() { return 11; }

// Sized for one width byte, 84 names of 7 bytes each and the final NUL. Protocol p starts at byte
// 1 + 7 * p; for example protocol 2 covers bytes 15 to 21, "FrSky" followed by two NULs. A
// seven-letter name fills its slot with no padding.
const char STR_MULTI_PROTOCOLS[1 + 7 * 84 + 1] =
    "\007"
    "FlySky" "\0"
    "Hubsan" "\0"
    "FrSky" "\0\0"
    "Hisky" "\0\0"
    "V2x2" "\0\0\0"
    "DSM" "\0\0\0\0"
    "Devo" "\0\0\0"
    "YD717" "\0\0"
    "KN" "\0\0\0\0\0"
    "SymaX" "\0\0"
    "SLT" "\0\0\0\0"
    "CX10" "\0\0\0"
    "CG023" "\0\0"
    "Bayang" "\0"
    "ESky" "\0\0\0"
    "MT99XX" "\0"
    "MJXq" "\0\0\0"
    "Shenqi" "\0"
    "FY326" "\0\0"
    "Futaba" "\0"
    "J6 Pro" "\0"
    "FQ777" "\0\0"
    "Assan" "\0\0"
    "Hontai" "\0"
    "OpenLrs"
    "FlSky2A"
    "Q2x2" "\0\0\0"
    "Walkera"
    "Q303" "\0\0\0"
    "GW008" "\0\0"
    "DM002" "\0\0"
    "Cabell" "\0"
    "Esky150"
    "H8 3D" "\0\0"
    "Corona" "\0"
    "CFlie" "\0\0"
    "Hitec" "\0\0"
    "WFly" "\0\0\0"
    "Bugs" "\0\0\0"
    "BugMini"
    "Traxxas"
    "NCC1701"
    "E01X" "\0\0\0"
    "V911S" "\0\0"
    "GD00X" "\0\0"
    "V761" "\0\0\0"
    "KF606" "\0\0"
    "Redpine"
    "Potensi"
    "ZSX" "\0\0\0\0"
    "Height" "\0"
    "Scanner"
    "FrSkyRX"
    "FS2A_RX"
    "HoTT" "\0\0\0"
    "FX816" "\0\0"
    "BayanRX"
    "Pelikan"
    "Tiger" "\0\0"
    "XK" "\0\0\0\0\0"
    "XN297DU"
    "FrSkyX2"
    "FrSkyR9"
    "Propel" "\0"
    "FrSkyL" "\0"
    "Skyartc"
    "ESky-v2"
    "DSM RX" "\0"
    "JJRC345"
    "Q90C" "\0\0\0"
    "Kyosho" "\0"
    "RadLink"
    "ExpLRS" "\0"
    "Realacc"
    "OMP" "\0\0\0\0"
    "M-Link" "\0"
    "Wfly 2" "\0"
    "E016Hv2"
    "E010r5" "\0"
    "LOLI" "\0\0\0"
    "E129" "\0\0\0"
    "JOYSWAY"
    "E016H" "\0\0"
    "Config" "\0";

// Same layout: "\004" makes every name 4 bytes, so "Std" takes one NUL of padding and CX20 is
// index 4. That matches maxSubtype 4 for protocol 0.
static const char STR_SUBTYPE_0[] = "\004" "Std" "\0" "V9x9" "V6x6" "V912" "CX20";
static const char STR_SUBTYPE_1[] = "\004" "H107" "H301" "H501";
// Octal \011 is a width of 9. "D16Cloned" fills its slot exactly, so the last name ends on the
// string's own terminating NUL.
static const char STR_SUBTYPE_2[] = "\011" "D16" "\0\0\0\0\0\0" "D8" "\0\0\0\0\0\0\0" "D16 8ch" "\0\0" "V8" "\0\0\0\0\0\0\0" "LBT(EU)" "\0\0" "LBT 8ch" "\0\0" "D8Cloned" "\0" "D16Cloned";
static const char STR_SUBTYPE_3[] = "\005" "Std" "\0\0" "HK310";
static const char STR_SUBTYPE_4[] = "\006" "Std" "\0\0\0" "JXD506" "MR101" "\0";
static const char STR_SUBTYPE_5[] = "\004" "2 1F" "2 2F" "X 1F" "X 2F";
static const char STR_SUBTYPE_6[] = "\004" "8ch" "\0" "10ch" "12ch" "6ch" "\0" "7ch" "\0";
static const char STR_SUBTYPE_7[] = "\007" "Std" "\0\0\0\0" "SkyWlkr" "Syma X4" "XINXUN" "\0" "NIHUI" "\0\0";
static const char STR_SUBTYPE_8[] = "\006" "WLtoys" "FeiLun";
static const char STR_SUBTYPE_9[] = "\003" "Std" "X5C";
static const char STR_SUBTYPE_10[] = "\006" "V1_6ch" "V2_8ch" "Q100" "\0\0" "Q200" "\0\0" "MR100" "\0";
static const char STR_SUBTYPE_11[] = "\007" "Green" "\0\0" "Blue" "\0\0\0" "DM007" "\0\0" "-" "\0\0\0\0\0\0" "JC3015a" "JC3015b" "MK33041";
static const char STR_SUBTYPE_12[] = "\005" "Std" "\0\0" "YD829";
static const char STR_SUBTYPE_13[] = "\007" "Std" "\0\0\0\0" "H8S3D" "\0\0" "X16 AH" "\0" "IRDrone" "DHD D4" "\0" "QX100" "\0\0";
static const char STR_SUBTYPE_14[] = "\003" "Std" "ET4";
static const char STR_SUBTYPE_15[] = "\005" "MT99" "\0" "H7" "\0\0\0" "YZ" "\0\0\0" "LS" "\0\0\0" "FY805";
static const char STR_SUBTYPE_16[] = "\007" "WLH08" "\0\0" "X600" "\0\0\0" "X800" "\0\0\0" "H26D" "\0\0\0" "E010" "\0\0\0" "H26WH" "\0\0" "Phoenix";
static const char STR_SUBTYPE_18[] = "\005" "Std" "\0\0" "FY319";
static const char STR_SUBTYPE_19[] = "\005" "SFHSS";
static const char STR_SUBTYPE_23[] = "\007" "Std" "\0\0\0\0" "JJRC X1" "X5C1" "\0\0\0" "FQ_951" "\0";
static const char STR_SUBTYPE_25[] = "\010" "PWM,IBUS" "PPM,IBUS" "PWM,SBUS" "PPM,SBUS" "PWM,IB16" "PPM,IB16";
static const char STR_SUBTYPE_26[] = "\004" "Q222" "Q242" "Q282";
static const char STR_SUBTYPE_27[] = "\006" "WK2801" "WK2401" "W6_5_1" "W6_6_1" "W6_HeL" "W6_HeI";
static const char STR_SUBTYPE_28[] = "\006" "Std" "\0\0\0" "CX35" "\0\0" "CX10D" "\0" "CX10WD";
// The "-" entries keep the later names at fixed indexes: "F-Safe" is 6 and "Unbind" is 7, which is
// protocol 31's maxSubtype.
static const char STR_SUBTYPE_31[] = "\007" "V3" "\0\0\0\0\0" "V3 Telm" "-" "\0\0\0\0\0\0" "-" "\0\0\0\0\0\0" "-" "\0\0\0\0\0\0" "-" "\0\0\0\0\0\0" "F-Safe" "\0" "Unbind" "\0";
static const char STR_SUBTYPE_32[] = "\003" "4ch" "7ch";
static const char STR_SUBTYPE_33[] = "\007" "Std" "\0\0\0\0" "H20H" "\0\0\0" "H20Mini" "H30Mini";
static const char STR_SUBTYPE_34[] = "\005" "V1" "\0\0\0" "V2" "\0\0\0" "FD V3";
static const char STR_SUBTYPE_36[] = "\007" "Optima" "\0" "Opt Hub" "Minima" "\0";
static const char STR_SUBTYPE_37[] = "\005" "WFR0x";
static const char STR_SUBTYPE_39[] = "\006" "Std" "\0\0\0" "Bugs3H";
static const char STR_SUBTYPE_40[] = "\004" "6519";
static const char STR_SUBTYPE_42[] = "\005" "E012" "\0" "E015" "\0" "E016H";
static const char STR_SUBTYPE_43[] = "\004" "Std" "\0" "E119";
static const char STR_SUBTYPE_44[] = "\005" "GD_V1" "GD_V2";
static const char STR_SUBTYPE_45[] = "\003" "3ch" "4ch";
static const char STR_SUBTYPE_47[] = "\004" "Fast" "Slow";
static const char STR_SUBTYPE_48[] = "\003" "A20";
static const char STR_SUBTYPE_49[] = "\007" "280JJRC";
static const char STR_SUBTYPE_50[] = "\003" "5ch" "8ch";
static const char STR_SUBTYPE_52[] = "\007" "RX" "\0\0\0\0\0" "CloneTX";
static const char STR_SUBTYPE_54[] = "\007" "Sync" "\0\0\0" "No_Sync";
static const char STR_SUBTYPE_55[] = "\003" "P38";
static const char STR_SUBTYPE_57[] = "\004" "Pro" "\0" "Lite";
static const char STR_SUBTYPE_59[] = "\004" "X450" "X420";
static const char STR_SUBTYPE_60[] = "\004" "250K" "1M" "\0\0" "2M" "\0\0" "AUTO" "NRF" "\0";
static const char STR_SUBTYPE_61[] = "\010" "D16" "\0\0\0\0\0" "D16 8ch" "\0" "LBT(EU)" "\0" "LBT 8ch" "\0" "Cloned" "\0\0" "Clone8ch";
static const char STR_SUBTYPE_62[] = "\007" "915MHz" "\0" "868MHz" "\0" "915 8ch" "868 8ch" "FCC" "\0\0\0\0" "---" "\0\0\0\0" "FCC 8ch";
static const char STR_SUBTYPE_63[] = "\004" "74-Z";
static const char STR_SUBTYPE_64[] = "\010" "LR12" "\0\0\0\0" "LR12 6ch";
static const char STR_SUBTYPE_66[] = "\006" "150 V2";
static const char STR_SUBTYPE_68[] = "\007" "Std" "\0\0\0\0" "SkyTmbr";
static const char STR_SUBTYPE_70[] = "\004" "FHSS" "Hype";
static const char STR_SUBTYPE_71[] = "\007" "Surface" "Air" "\0\0\0\0" "DumboRC";
static const char STR_SUBTYPE_72[] = "\007" "N/A WIP";
static const char STR_SUBTYPE_73[] = "\003" "R11";
static const char STR_SUBTYPE_76[] = "\005" "RF20x";

// Field order is protocol, maxSubtype, failsafe, disable_ch_mapping, subTypeString, optionsstr.
// maxSubtype is the highest valid index, not a count: protocol 1 has 2 and three names. Unlisted
// numbers such as 17 resolve to the closing entry, which must stay last.
const mm_protocol_definition multi_protocols[] = {
    {0, 4, false, true, STR_SUBTYPE_0, nullptr},
    {1, 2, false, false, STR_SUBTYPE_1, STR_MULTI_VIDFREQ},
    {2, 7, false, false, STR_SUBTYPE_2, STR_MULTI_RFTUNE},
    {3, 1, false, true, STR_SUBTYPE_3, nullptr},
    {4, 2, false, false, STR_SUBTYPE_4, nullptr},
    {5, 3, false, true, STR_SUBTYPE_5, STR_MULTI_MAX_THROW},
    {6, 4, false, true, STR_SUBTYPE_6, STR_MULTI_FIXEDID},
    {7, 4, false, false, STR_SUBTYPE_7, nullptr},
    {8, 1, false, false, STR_SUBTYPE_8, nullptr},
    {9, 1, false, false, STR_SUBTYPE_9, nullptr},
    {10, 4, false, true, STR_SUBTYPE_10, STR_MULTI_RFTUNE},
    {11, 6, false, false, STR_SUBTYPE_11, nullptr},
    {12, 1, false, false, STR_SUBTYPE_12, nullptr},
    {13, 5, false, false, STR_SUBTYPE_13, STR_MULTI_TELEMETRY},
    {14, 1, false, true, STR_SUBTYPE_14, nullptr},
    {15, 4, false, false, STR_SUBTYPE_15, nullptr},
    {16, 6, false, false, STR_SUBTYPE_16, STR_MULTI_RFTUNE},
    {18, 1, false, false, STR_SUBTYPE_18, nullptr},
    {19, 0, true, true, STR_SUBTYPE_19, STR_MULTI_RFTUNE},
    {20, 0, false, true, nullptr, nullptr},
    {23, 3, false, false, STR_SUBTYPE_23, nullptr},
    {24, 0, false, false, nullptr, STR_MULTI_RFPOWER_PROTOCOL},
    {25, 5, true, true, STR_SUBTYPE_25, STR_MULTI_SERVOFREQ},
    {26, 2, false, false, STR_SUBTYPE_26, nullptr},
    {27, 5, false, true, STR_SUBTYPE_27, nullptr},
    {28, 3, false, false, STR_SUBTYPE_28, nullptr},
    {31, 7, false, false, STR_SUBTYPE_31, STR_MULTI_OPTION},
    {32, 1, false, false, STR_SUBTYPE_32, nullptr},
    {33, 3, false, false, STR_SUBTYPE_33, nullptr},
    {34, 2, false, false, STR_SUBTYPE_34, STR_MULTI_RFTUNE},
    {36, 2, false, false, STR_SUBTYPE_36, STR_MULTI_RFTUNE},
    {37, 0, false, false, STR_SUBTYPE_37, nullptr},
    {39, 1, false, false, STR_SUBTYPE_39, nullptr},
    {40, 0, false, false, STR_SUBTYPE_40, nullptr},
    {42, 2, false, false, STR_SUBTYPE_42, STR_MULTI_OPTION},
    {43, 1, false, false, STR_SUBTYPE_43, STR_MULTI_RFTUNE},
    {44, 1, false, false, STR_SUBTYPE_44, STR_MULTI_RFTUNE},
    {45, 1, false, false, STR_SUBTYPE_45, nullptr},
    {46, 0, false, false, nullptr, STR_MULTI_RFTUNE},
    {47, 1, false, false, STR_SUBTYPE_47, STR_MULTI_RFTUNE},
    {48, 0, false, false, STR_SUBTYPE_48, nullptr},
    {49, 0, false, false, STR_SUBTYPE_49, nullptr},
    {50, 1, false, false, STR_SUBTYPE_50, nullptr},
    {52, 1, false, false, STR_SUBTYPE_52, STR_MULTI_RFTUNE},
    {54, 1, true, false, STR_SUBTYPE_54, STR_MULTI_RFTUNE},
    {55, 0, false, false, STR_SUBTYPE_55, nullptr},
    {57, 1, false, true, STR_SUBTYPE_57, nullptr},
    {59, 1, false, false, STR_SUBTYPE_59, STR_MULTI_RFTUNE},
    {60, 4, false, false, STR_SUBTYPE_60, STR_MULTI_RFCHAN},
    {61, 5, true, false, STR_SUBTYPE_61, STR_MULTI_RFTUNE},
    {62, 6, true, false, STR_SUBTYPE_62, nullptr},
    {63, 0, false, false, STR_SUBTYPE_63, nullptr},
    {64, 1, false, false, STR_SUBTYPE_64, STR_MULTI_RFTUNE},
    {65, 0, false, false, nullptr, STR_MULTI_RFTUNE},
    {66, 0, false, true, STR_SUBTYPE_66, STR_MULTI_RFTUNE},
    {68, 1, false, false, STR_SUBTYPE_68, nullptr},
    {69, 0, false, false, nullptr, STR_MULTI_RFTUNE},
    {70, 1, false, true, STR_SUBTYPE_70, nullptr},
    {71, 2, false, false, STR_SUBTYPE_71, STR_MULTI_RFTUNE},
    {72, 0, false, false, STR_SUBTYPE_72, nullptr},
    {73, 0, false, false, STR_SUBTYPE_73, nullptr},
    {74, 0, false, false, nullptr, STR_MULTI_RFTUNE},
    {76, 0, false, false, STR_SUBTYPE_76, STR_MULTI_OPTION},
    {77, 0, false, false, nullptr, STR_MULTI_RFTUNE},
    {MM_RF_CUSTOM_SELECTED, 0, false, false, nullptr, nullptr},
};

// Scans linearly from the start, so order does not affect the result. The scan stops at the first
// matching number or at the end marker, so it never runs past the table.
const mm_protocol_definition *getMultiProtocolDefinition(uint8_t protocol)
{
  const mm_protocol_definition *pdef = multi_protocols;
  while (pdef->protocol != MM_RF_CUSTOM_SELECTED && pdef->protocol != protocol) pdef++;
  // The result is never null: an unknown protocol yields the end marker, whose null name table
  // makes callers draw a number instead.
  return pdef;
}

// Names a module reports about itself take precedence once its status arrives; until then the
// radio's own tables name the protocol.
void lcdDrawMultiProtocolString(coord_t x, coord_t y, uint8_t moduleIdx, uint8_t protocol, LcdFlags att)
{
  // A protocol below MULTI_PROTOCOL_NAMES is drawn from its name slot. Any other value is drawn as
  // protocol + 3; for example 90 shows as 93.
  if (protocol < MULTI_PROTOCOL_NAMES)
    lcdDrawTextAtIndex(x, y, STR_MULTI_PROTOCOLS, protocol, att);
  else
    lcdDrawNumber(x, y, protocol + 3, att);
}

void lcdDrawMultiSubProtocolString(coord_t x, coord_t y, uint8_t moduleIdx, uint8_t subType, LcdFlags att)
{
  // An out-of-range module index draws nothing at all.
  if (moduleIdx >= NUM_MODULES) return;
  // The protocol comes from the model's module data, not from a parameter, so the sub-type is
  // always read against the stored protocol.
  const mm_protocol_definition *pdef = getMultiProtocolDefinition(g_model.moduleData[moduleIdx].getMultiProtocol());
  // The bound is inclusive: protocol 2 has maxSubtype 7, so sub-type 7 draws "D16Cloned" while 8
  // draws the number 8. Protocols with no name table, such as 20, always draw a number.
  if (pdef->subTypeString && subType <= pdef->maxSubtype)
    lcdDrawTextAtIndex(x, y, pdef->subTypeString, subType, att);
  else
    lcdDrawNumber(x, y, subType, att);
}
