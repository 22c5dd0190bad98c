// The clone mode's hidden sections of the settings INI file: [VSCLONE_DEBUG] sets the grade
// thresholds, the typist's compensation factors and the debug display; [VSCLONE_DUMMY] makes
// dummy clone files for trying the mode out. A key whose value is empty changes nothing.
#include "app_shell.h"
#include "clone_ini_file.h"
#include "clone_list.h"
#include "save_data.h"
#include "wq_kernel.h"
#include "wq_math.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr u32 path_size = 260;

// An open section of the settings file; closes the profile when it goes.
struct ini_section {
    // Both pointers stay null when any step of opening fails; value then returns null and every
    // read leaves its target alone.
    IniProfile* profile = nullptr;
    IniSection* section = nullptr;
    // A copy would hold the same profile, and both destructors would close it.
    ini_section(const ini_section&) = delete;
    ini_section& operator=(const ini_section&) = delete;
    explicit ini_section(const char* name) {
        char path[path_size];
        const int n = std::snprintf(path, sizeof path, "%s%s", save_folder(), app_settings_file);
        // Without a save folder, or with a path cut short by the buffer, nothing is opened, so no
        // file of a wrong name is read.
        if (!save_folder()[0] || n <= 0 || u32(n) >= sizeof path) return;
        profile = clone_ini_open(path);
        if (profile) section = wqGetProfileSection(profile, name);
    }
    ~ini_section() {
        if (profile) wqCloseProfile(profile);
    }
    // The key's value, or null when it is missing or empty.
    const char* value(const char* key) const {
        const char* v = section ? wqGetProfileString(profile, section, key) : nullptr;
        return v && v[0] ? v : nullptr;
    }
    // The three reads write to out only when the key has a value, so the caller's present figure
    // serves as the default. Text without leading digits still counts as a value and reads as 0.
    // The 64-bit parse lets figures from 2147483648 to 4294967295 through whole.
    bool read(const char* key, u32& out) const {
        const char* v = value(key);
        if (v) out = static_cast<u32>(std::strtoll(v, nullptr, 10));
        return v != nullptr;
    }
    bool read(const char* key, s32& out) const {
        const char* v = value(key);
        if (v) out = static_cast<s32>(std::strtol(v, nullptr, 10));
        return v != nullptr;
    }
    bool read(const char* key, f32& out) const {
        const char* v = value(key);
        if (v) out = std::strtof(v, nullptr);
        return v != nullptr;
    }
    bool switched_on(const char* key) const {
        s32 on = 0;
        return read(key, on) && on != 0;
    }
};

// The 24 settings in their table order: SKILL_<kind>_<grade> for F..S, then the factors.
constexpr u32 setting_count = 24;
// Three rows of seven thresholds and three factors make 24 floats. A field added to the struct
// stops the build here until setting() knows it too.
static_assert(setting_count * sizeof(f32) == sizeof(clone_grade_settings));

// Writes the key's name into the caller's buffer and returns the float it sets. Index / 7 picks
// the row and index % 7 the grade: 9 gives row 1 and grade 2, so SKILL_REFLEX_D and s.reflex[2].
// From 21 on, the index picks a factor. The index must be below setting_count, as nothing checks
// it here.
f32* setting(u32 index, char* key, u32 key_size) {
    clone_grade_settings& s = g_clone_grade_settings;
    static const char* const kinds[] = { "SPEED", "REFLEX", "ACCURACY" };
    f32* const rows[] = { s.speed, s.reflex, s.accuracy };
    if (index < 21) {
        std::snprintf(key, key_size, "SKILL_%s_%c", kinds[index / 7], "FEDCBAS"[index % 7]);
        return &rows[index / 7][index % 7];
    }
    // The longest of these names has 28 characters, which the caller's 32-byte buffer holds with
    // its terminator.
    static const char* const factor_keys[] = { "MAGICIAN_COMPENSATION_SPEED", "MAGICIAN_COMPENSATION_REFLEX",
                                               "BOSS3_COMPENSATION_REFLEX" };
    f32* const factors[] = { &s.magician_compensation_speed, &s.magician_compensation_reflex,
                             &s.boss3_compensation_reflex };
    std::snprintf(key, key_size, "%s", factor_keys[index - 21]);
    return factors[index - 21];
}

// The dummy's keys: the header's words, and the totals row's (the same keys for both input
// methods' blocks; the row's fifth word has none).
struct header_key {
    // Pairs an INI key with a pointer to member, so one loop can fill the whole header; a new key
    // needs only a new table line.
    const char* key;
    u32 player_clone_header::*word;
};
const header_key header_keys[] = {
    { "VERSION", &player_clone_header::magic },  { "SAMPLES", &player_clone_header::sample_count },
    { "YEAR", &player_clone_header::year },      { "MONTH", &player_clone_header::month },
    { "DAY", &player_clone_header::day },        { "VSCOUNT", &player_clone_header::matches },
    { "WIN", &player_clone_header::wins },       { "LOSE", &player_clone_header::losses },
    { "DROW", &player_clone_header::draws },
};
struct row_key {
    const char* key;
    u32 clone_stats_row::*word;
};
const row_key row_keys[] = {
    { "ROMA_INPUT_FRAMES", &clone_stats_row::frames },
    { "ROMA_INPUT_TYPES", &clone_stats_row::keys },
    { "ROMA_SHOT_COUNT", &clone_stats_row::attempts },
    { "ROMA_HIT_COUNT", &clone_stats_row::hits },
    { "ROMA_TARGET_FRAME_COUNT", &clone_stats_row::reaction_frames },
    { "ROMA_TARGET_FRAME_TIMES", &clone_stats_row::reactions },
};

u32 draw(u32 low, u32 high) { return static_cast<u32>(wqRand(static_cast<int>(low), static_cast<int>(high))); }

} // namespace

// Settings are changed in place, one key at a time, so a section that names a single grade leaves
// the other 23 figures as they were.
void clone_debug_ini_read() {
    const ini_section ini("VSCLONE_DEBUG");
    if (!ini.section) return;
    ini.read("DEBUG_DISP", g_clone_debug_display);
    for (u32 i = 0; i < setting_count; ++i) {
        char key[32];
        f32* value = setting(i, key, sizeof key);
        ini.read(key, *value);
    }
}

void clone_dummy_ini_make() {
    const ini_section ini("VSCLONE_DUMMY");
    // Nothing is written unless the section exists and the switch holds a number other than 0.
    if (!ini.section || !ini.switched_on("MAKE_DUMMY")) return;
    player_clone_header header{};
    static u8 payload[clone_payload_size];
    // The buffer is static and keeps the last call's bytes, so it is cleared before use.
    std::memset(payload, 0, sizeof payload);
    for (const header_key& k : header_keys) ini.read(k.key, header.*k.word);
    clone_stats_row totals{};
    for (const row_key& k : row_keys) ini.read(k.key, totals.*k.word);
    // The same totals go to row 0 of both input methods' blocks, so the dummy has the same figures
    // whichever method is in use. The other rows stay zero.
    clone_stats_row_put(payload, 0, 0, totals);
    clone_stats_row_put(payload, 1, 0, totals);
    char path[path_size];
    // The date comes from the INI keys, and missing ones print as zeros: 2004, 3 and 5 give
    // DUMMY_2004_03_05.BIN, no keys at all DUMMY_0000_00_00.BIN.
    const int n = std::snprintf(path, sizeof path, "%sDUMMY_%04u_%02u_%02u.BIN", save_folder(), header.year, header.month,
                                header.day);
    if (n <= 0 || u32(n) >= sizeof path || !clone_write_file(&header, payload, path))
        wqTrace("clone dummy: \"%s\" not written\n", path);
}

// Replaces the clone files with a thousand random ones, numbered 0 to 999 and dated one day apart
// from 2004-01-01. A year here has 12 * 31 = 372 days, so number 372 starts 2005 and number 999
// falls on 2006-09-08.
void clone_dummy_ini_make_1000() {
    const ini_section ini("VSCLONE_DUMMY");
    if (!ini.section || !ini.switched_on("MAKE_DUMMY_1000")) return;
    // Only names that parse as clone files go: the player's own save stays.
    clone_delete_all();
    static u8 payload[clone_payload_size];
    u32 year = 2004, month = 1, day = 1;
    for (u32 number = 0; number < 1000; ++number) {
        player_clone_header header{};
        std::memset(payload, 0, sizeof payload);
        header.sample_count = draw(1, 15);
        header.year = year;
        header.month = month;
        header.day = day;
        header.matches = draw(1, 100);
        // Each draw is bounded by what the one before left over, so the three results add up to
        // matches and the subtraction cannot wrap. With 40 matches and 15 wins, losses are at most
        // 25; 20 losses leave 5 draws.
        header.wins = draw(0, header.matches);
        header.losses = draw(0, header.matches - header.wins);
        header.draws = header.matches - header.losses - header.wins;
        for (u32 block = 0; block < 2; ++block) {
            clone_stats_row r{};
            r.frames = draw(5, 50);
            // With one key and one reaction, the frame counts are themselves the averages that
            // grading divides out. A hundred attempts make hits a percentage: 95 hits grade as
            // 9500.
            r.keys = 1;
            r.attempts = 100;
            r.hits = draw(90, 100);
            r.reaction_frames = draw(20, 100);
            r.reactions = 1;
            clone_stats_row_put(payload, block, 0, r);
        }
        char path[path_size];
        // A file that fails is only traced; the loop goes on, and the date still advances, so the
        // later numbers keep their dates.
        if (!clone_format_path(path, sizeof path, number, year, month, day) || !clone_write_file(&header, payload, path))
            wqTrace("clone dummy: number %u not written\n", number);
        // Every month is taken as 31 days long.
        if (++day > 31) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
}
