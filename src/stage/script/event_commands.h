// The event script's command set as data: for each of the 117 opcodes its shape (how many words
// it takes and how a list inside it ends) and what each operand word is. The interpreter, the
// content assembler and the validator all size commands through this one table, so a command
// that one of them reads with a different length cannot exist.
#pragma once

#include "wq_types.h"

constexpr u32 event_opcode_count = 117;           // opcodes 0..116
constexpr u32 event_list_end = 0xFFFFFFFFu;      // ends a list inside a command, and the area and section lists
constexpr u32 event_groups_end = 0xFFFFFFFEu;    // ends a list of groups; in area and section lists it ends them too
constexpr u32 event_flag_count = 256;
constexpr u32 event_band_rows = 4;               // rows of g_event_points
constexpr u32 event_band_counts = 3;             // entries of g_zombie_band_counts
constexpr u32 event_wave_slots = 10;             // weight slots of a wave; the weights add up to this

// How the length of a command is found.
enum class event_shape : u8 {
    none,       // no command: the opcode halts the script
    fixed,      // `length` words
    list,       // opcode, items, event_list_end
    groups,     // opcode, lists each ended by event_list_end and one unread word, event_groups_end
    light_set,  // opcode, selector, the selector's values (none past selector 10)
    light_fade, // opcode, selector, target and step or frames (none past selector 10)
    camera,     // opcode, command word, (word >> 4) parameters: 1, 2, 4 or 6 of them
    message,    // opcode, value; a value of 0 takes one control word more
    wave,       // opcode, 4 words, (weight, record) pairs, event_list_end
};

// What an operand word is. Addresses are words of the event address space and are resolved at
// use; the validator checks that each one resolves to what it names.
enum : char {
    operand_int = 'i',         // integer
    operand_float = 'f',       // an inline float's bit pattern
    operand_float_ref = 'p',   // address of a float
    operand_script_ref = 's',  // address of a command
    operand_record = 'r',      // address of a spawn record (36 bytes and its type data)
    operand_kind_record = 'k', // address of a kind record (40 bytes)
    operand_short_record = 'h',// address of a short record (8 bytes)
    operand_letter = 'l',      // address of a tutorial letter record (24 bytes)
    operand_flag = 'g',        // event flag index, below event_flag_count
    operand_band_row = 'b',    // row of g_event_points, below event_band_rows
    operand_unread = 'x',      // a word stepped over
};

struct event_command_shape {
    const char* name;
    event_shape shape;
    u8 length;                 // fixed: the whole command; other shapes: 0
    const char* operands;      // fixed: one letter per operand word; lists: the letter of their items
};


// Indexed by opcode. Opcodes 0, 42, 52, 60 and 76 have shape none.
constexpr event_command_shape shape_none = { "none", event_shape::none, 0, "" };
constexpr event_command_shape shape_fixed(const char* name, u8 length, const char* operands) {
    return { name, event_shape::fixed, length, operands };
}
constexpr event_command_shape shape_list(const char* name, const char* items) {
    return { name, event_shape::list, 0, items };
}
constexpr event_command_shape shape_groups(const char* name, const char* items) {
    return { name, event_shape::groups, 0, items };
}

inline constexpr event_command_shape event_command_shapes[event_opcode_count] = {
    shape_none,                                               // 0
    shape_list("spawn kinds, one typist", "k"),               // 1
    shape_list("spawn short, one typist", "h"),               // 2
    shape_list("spawn records, one typist", "r"),             // 3
    shape_list("spawn compact, one typist", "r"),             // 4
    shape_list("spawn kinds, two typists", "k"),              // 5
    shape_list("spawn short, two typists", "h"),              // 6
    shape_list("spawn records, two typists", "r"),            // 7
    shape_list("spawn compact, two typists", "r"),            // 8
    shape_list("spawn kinds", "k"),                           // 9
    shape_list("spawn short", "h"),                           // 10
    shape_list("spawn records", "r"),                         // 11
    shape_list("spawn compact", "r"),                         // 12
    shape_list("spawn records unless skipping", "r"),         // 13
    shape_fixed("approach bands", 6, "bfffx"),                // 14
    shape_list("band counts", "i"),                           // 15
    shape_list("collision meshes A", "i"),                    // 16
    shape_list("collision meshes B", "i"),                    // 17
    shape_list("band counts, two players", "i"),              // 18
    shape_list("sky light", "ippppx"),                        // 19
    shape_fixed("point lights", 2, "i"),                      // 20
    shape_fixed("player lights", 2, "i"),                     // 21
    shape_fixed("point-light ambient", 4, "ppp"),             // 22
    shape_fixed("light 0 turn", 4, "iii"),                    // 23
    shape_fixed("light 0 angles", 3, "ii"),                   // 24
    shape_fixed("light 1 angles", 3, "ii"),                   // 25
    shape_fixed("ground height", 2, "p"),                     // 26
    shape_fixed("sky kind", 2, "i"),                          // 27
    shape_fixed("sky mode", 2, "i"),                          // 28
    shape_fixed("rain", 2, "i"),                              // 29
    shape_fixed("rain word", 2, "i"),                         // 30
    shape_fixed("letterbox", 2, "i"),                         // 31
    { "light 0 set", event_shape::light_set, 0, "" },   // 32
    { "light 0 fade by step", event_shape::light_fade, 0, "" },     // 33
    shape_fixed("light 0 stop", 2, "i"),                      // 34
    { "light 0 fade over frames", event_shape::light_fade, 0, "" }, // 35
    { "light 1 set", event_shape::light_set, 0, "" },   // 36
    { "light 1 fade by step", event_shape::light_fade, 0, "" },     // 37
    shape_fixed("light 1 stop", 2, "i"),                      // 38
    { "light 1 fade over frames", event_shape::light_fade, 0, "" }, // 39
    shape_fixed("scenery preload", 2, "i"),                   // 40
    shape_fixed("scenery switch", 2, "i"),                    // 41
    shape_none,                                               // 42
    shape_fixed("item effects stop", 1, ""),                  // 43
    shape_fixed("skip prompt", 2, "i"),                       // 44
    shape_fixed("caption", 2, "i"),                           // 45
    shape_fixed("voice stop when skipping", 1, ""),           // 46
    shape_fixed("event value", 2, "i"),                       // 47
    { "camera command", event_shape::camera, 0, "i" },  // 48
    shape_fixed("camera view", 2, "i"),                       // 49
    shape_fixed("camera view when players live", 2, "i"),     // 50
    shape_fixed("camera state", 3, "ii"),                     // 51
    shape_none,                                               // 52
    shape_fixed("camera roll", 2, "i"),                       // 53
    shape_fixed("eye height", 2, "i"),                        // 54
    shape_fixed("path always", 2, "i"),                       // 55
    shape_fixed("sound", 2, "i"),                             // 56
    shape_fixed("sound repeat", 4, "iii"),                    // 57
    shape_fixed("sound unless skipping", 2, "i"),             // 58
    shape_fixed("sound repeat unless skipping", 4, "iii"),    // 59
    shape_none,                                               // 60
    shape_fixed("nothing, 4 words", 4, "xxx"),                // 61
    shape_fixed("nothing, 2 words", 2, "x"),                  // 62
    shape_fixed("nothing", 1, ""),                            // 63
    shape_fixed("wait camera", 1, ""),                        // 64
    shape_fixed("wait path frame", 2, "i"),                   // 65
    shape_fixed("wait frames", 2, "i"),                       // 66
    shape_fixed("wait enemies", 2, "i"),                      // 67
    shape_fixed("wait enemies b", 2, "i"),                    // 68
    shape_fixed("wait flag", 2, "g"),                         // 69
    shape_fixed("wait route zombies", 2, "i"),                // 70
    shape_fixed("wait view clear", 1, ""),                    // 71
    shape_fixed("set flag", 2, "g"),                          // 72
    shape_groups("load model groups", "i"),                   // 73
    shape_groups("unload model groups", "i"),                 // 74
    shape_groups("spawn group", "r"),                         // 75
    shape_none,                                               // 76
    shape_fixed("area start", 1, ""),                         // 77
    shape_fixed("halt", 1, ""),                               // 78
    shape_fixed("next section", 1, ""),                       // 79
    shape_fixed("load model", 2, "i"),                        // 80
    shape_fixed("unload model", 2, "i"),                      // 81
    shape_fixed("load model group", 2, "i"),                  // 82
    shape_fixed("unload model group", 2, "i"),                // 83
    shape_fixed("load picture group", 2, "i"),                // 84
    shape_fixed("unload picture group", 2, "i"),              // 85
    shape_fixed("load motion set", 2, "i"),                   // 86
    shape_fixed("unload motion set", 2, "i"),                 // 87
    shape_fixed("run all loads", 1, ""),                      // 88
    shape_fixed("run model and picture loads", 1, ""),        // 89
    shape_fixed("run motion loads", 1, ""),                   // 90
    shape_fixed("nothing", 1, ""),                            // 91
    shape_fixed("nothing", 1, ""),                            // 92
    shape_fixed("sound bank", 3, "ii"),                       // 93
    shape_fixed("sound bank, no effect", 2, "i"),             // 94
    shape_fixed("music stop and cue", 5, "iiii"),             // 95
    { "wave", event_shape::wave, 0, "iiii" },           // 96
    shape_fixed("word source", 3, "ii"),                      // 97
    shape_fixed("mission banner", 3, "ii"),                   // 98
    shape_fixed("wait wave clean", 2, "i"),                   // 99
    shape_fixed("word source, one typist", 3, "ii"),          // 100
    shape_fixed("word source, two typists", 3, "ii"),         // 101
    shape_fixed("on-screen rule", 2, "i"),                    // 102
    shape_fixed("targets clear", 1, ""),                      // 103
    shape_fixed("word value range", 3, "ii"),                 // 104
    { "message panel", event_shape::message, 0, "ii" }, // 105
    shape_fixed("wait message", 2, "i"),                      // 106
    shape_fixed("wait enemies b, limit", 2, "i"),             // 107
    { "camera command, one typist", event_shape::camera, 0, "i" },   // 108
    { "camera command, two typists", event_shape::camera, 0, "i" },  // 109
    shape_fixed("wait path frame, one typist", 2, "i"),       // 110
    shape_fixed("wait path frame, two typists", 2, "i"),      // 111
    shape_fixed("mark", 1, ""),                               // 112
    shape_fixed("return to mark", 1, ""),                     // 113
    shape_list("tutorial letters", "l"),                      // 114
    shape_fixed("jump by game mode", 3, "is"),                // 115
    shape_fixed("wait stream", 2, "i"),                       // 116
};

// Sizes of the records the spawn and letter lists point at, in words.
constexpr u32 spawn_record_words = 9;        // the fixed head; type data follows
constexpr u32 kind_record_words = 10;        // head, kind byte, class byte, two pad bytes
constexpr u32 short_record_words = 2;
constexpr u32 letter_record_words = 6;       // u16 letter and pad, three floats, delay, kind
u32 event_record_words(char operand);        // the words an address operand names; 1 for the rest

// The words of one light selector's values: set (3 for 5 and 9, none past 10, else 1).
u32 event_light_set_values(u32 selector);
// The kind of the value words of a light command with that selector.
char event_light_value_kind(u32 selector);

enum class event_measure : u8 {
    ok,
    no_command,       // opcode past the table or one without a command
    truncated,        // the command runs past the words given (a list without its end)
    bad_operand,      // a word the command's length depends on is out of range
};

// The length in words of the command at words[0], reading no more than `available` words.
event_measure event_command_length(const u32* words, u32 available, u32* out_length);
const char* event_measure_text(event_measure m);
