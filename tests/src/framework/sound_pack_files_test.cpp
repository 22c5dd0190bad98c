// The data pack's SOUND folder holds every file the game's sound tables name, and each plays:
// effects and voices are sane PCM WAV files with sound in them, looped effects run on into
// their start without a click, music is WMA (an ASF file).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../../../tools/content/sound_effects.h"
#include "../../../tools/content/sound_pack.h"
#include "../../../tools/content/voice_lines.h"
#include "sound_cue_tables.h"
#include "sound_files.h"
#include "splash_scene.h"

namespace {

namespace fs = std::filesystem;

const fs::path sound_folder = fs::path(WQ_GAME_FOLDER) / "SOUND";

// A WAV file of the pack as the game reads it: 16-bit PCM mono at the effects' rate, at least
// a few hundredths of a second, and not silent. Empty text when it is; else what is wrong.
std::string wavFault(const char* name, wqcontent::PcmSamples* out = nullptr) {
    const fs::path path = wqcontent::soundPath(sound_folder, name);
    if (!fs::exists(path)) return "missing";
    const wqcontent::PcmSamples pcm = wqcontent::readPcm16(wqcontent::readWhole(path));
    if (pcm.channels != 1 || pcm.rate != sound_effect_rate) return "not 16-bit mono PCM at 22,050 Hz";
    if (pcm.samples.size() < sound_effect_rate / 50) return "shorter than 20 ms";
    float peak = 0.0f;
    for (float v : pcm.samples) peak = std::max(peak, std::fabs(v));
    if (peak < 0.05f) return "silent";
    if (out) *out = pcm;
    return {};
}

TEST(SoundPackFiles, EveryEffectOfEveryListIsThereAndSounds) {
    // Any effect kind can be given any category's list (sound_select_bank), so every name of
    // every list is a file the game may open.
    std::vector<std::string> faults;
    for (u32 category = 0; category < sound_category_count; ++category) {
        for (u32 index = 0; index < sound_category_file_counts[category]; ++index) {
            char name[sound_name_size];
            ASSERT_TRUE(sound_effect_name(category, index, name, sizeof name));
            const std::string fault = wavFault(name);
            if (!fault.empty()) faults.push_back(std::string(name) + ": " + fault);
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " effects, the first " << faults.front();
}

TEST(SoundPackFiles, EveryEffectCueNamesAFileOfItsBanks) {
    // Each cue's index lies inside the list its kind reads by default (kind 3: the stage bank
    // of its cue group), and that file sounds.
    for (const sound_cue_row* r = sound_cue_table; r->cue != 0xFFFFFFFF; ++r) {
        if (r->index < 0) continue;
        const int category = wqcontent::effectCueCategory(*r);
        ASSERT_GE(category, 0) << std::hex << "cue 0x" << r->cue << " reads no list";
        const u32 count = sound_category_file_counts[category];
        EXPECT_LT(static_cast<u32>(r->index), count) << std::hex << "cue 0x" << r->cue;
        char name[sound_name_size];
        ASSERT_TRUE(sound_effect_name(static_cast<u32>(category), static_cast<u32>(r->index), name, sizeof name));
        EXPECT_EQ(wavFault(name), "") << name;
    }
}

TEST(SoundPackFiles, LoopedEffectsRunOnIntoTheirStartWithoutAClick) {
    u32 loops = 0;
    for (const sound_cue_pair* p = sound_loop_pairs; p->first != 0xFFFFFFFF; ++p) {
        const sound_cue_row* row = wqcontent::effectCueRow(p->first);
        if (!row || row->index < 0) continue;
        const int category = wqcontent::effectCueCategory(*row);
        ASSERT_GE(category, 0);
        ASSERT_TRUE(wqcontent::effectLoops(static_cast<u32>(category), static_cast<u32>(row->index)) ||
                    std::count(std::begin(sound_never_looped_cues), std::end(sound_never_looped_cues), p->first));
        char name[sound_name_size];
        ASSERT_TRUE(sound_effect_name(static_cast<u32>(category), static_cast<u32>(row->index), name, sizeof name));
        wqcontent::PcmSamples pcm;
        ASSERT_EQ(wavFault(name, &pcm), "") << name;
        const std::vector<float>& s = pcm.samples;
        // The step from the last sample to the first, against the steps around the seam.
        float near = 0.0f;
        const std::size_t span = 64;
        for (std::size_t i = 0; i + 1 < span; ++i) near += std::fabs(s[i + 1] - s[i]) + std::fabs(s[s.size() - 1 - i] - s[s.size() - 2 - i]);
        near /= 2.0f * static_cast<float>(span - 1);
        const float seam = std::fabs(s.front() - s.back());
        EXPECT_LE(seam, 3.0f * near + 0.002f) << name << " (cue 0x" << std::hex << p->first << ")";
        ++loops;
    }
    EXPECT_GT(loops, 20u);
}

TEST(SoundPackFiles, EveryPieceOfMusicIsWma) {
    // The ASF header object's GUID opens every WMA file.
    const std::uint8_t asf[16] = { 0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                   0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C };
    std::set<u32> tracks;
    for (u32 row = 0; row < sound_music_table_size; ++row)
        if (sound_music_table[row] >= 0) tracks.insert(static_cast<u32>(sound_music_table[row]));
    for (u32 track = 0; track < sound_music_count; ++track) tracks.insert(track);
    for (u32 track : tracks) {
        char name[sound_name_size];
        ASSERT_TRUE(sound_music_name(track, name, sizeof name)) << track;
        const std::vector<std::uint8_t> bytes = wqcontent::readWhole(wqcontent::soundPath(sound_folder, name));
        ASSERT_GT(bytes.size(), 50000u) << name << ": missing or too short for a piece";
        EXPECT_TRUE(std::equal(asf, asf + 16, bytes.begin())) << name << " is not an ASF file";
    }
}

TEST(SoundPackFiles, EveryVoiceOfTheVoiceTableIsThereAndSounds) {
    std::vector<std::string> faults;
    u32 files = 0;
    for (u32 row = 0; row < sound_voice_rows; ++row) {
        const sound_voice_row r = sound_voice_row_of(row);
        for (s16 index : { r.index, r.index_mode7 }) {
            if (index < 0) continue;
            char name[sound_name_size];
            ASSERT_TRUE(sound_voice_name(static_cast<u32>(index), name, sizeof name)) << index;
            const std::string fault = wavFault(name);
            if (!fault.empty()) faults.push_back(std::string(name) + ": " + fault);
            ++files;
        }
    }
    EXPECT_GT(files, sound_voice_rows);
    EXPECT_TRUE(faults.empty()) << faults.size() << " voices, the first " << faults.front();
}

// The splash's voice line is spoken: its cue's row names a file of the pack, which the
// speech synthesiser wrote with the game's name.
TEST(SoundPackFiles, TheSplashsVoiceCueSaysTheGamesName) {
    const u32 row = splash_voice_cue & 0xFFF;
    ASSERT_EQ(splash_voice_cue >> 28, 2u) << "a voice cue";
    const sound_voice_row r = sound_voice_row_of(row);
    ASSERT_GE(r.index, 0) << "row " << row << " is silent";
    char name[sound_name_size];
    ASSERT_TRUE(sound_voice_name(static_cast<u32>(r.index), name, sizeof name));
    EXPECT_EQ(wavFault(name), "") << name;
    const wqcontent::VoiceLine line = wqcontent::voiceLineOfRow(row);
    EXPECT_EQ(line.kind, wqcontent::VoiceKind::speech);
    EXPECT_NE(line.reading.find("ゴルヴァルーン"), std::string::npos);
    EXPECT_LT(sound_voice_row_of(row + 1).index, 0) << "the rows beside it stay silent";
}

} // namespace
