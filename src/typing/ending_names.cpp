#include "ending_names.h"

#include <iterator>

namespace {

// Value: the typing weight, about 7.2 for each key of the default spelling, as the deck's.
constexpr word_entry names[] = {
    /*  0 */ { 94, 0, "\x90\x5b\x91\xf2\x93\x94\x8e\x71", { 189, 145, 171, 180, 177, 178, 148, 0 } },   // 深沢灯子 (ふかさわとうこ) FUKASAWATOUKO
    /*  1 */ { 101, 0, "\x8d\xbb\x8c\xb4\x8c\x92\x8c\xe1", { 174, 155, 140, 166, 146, 202, 138, 0 } },   // 砂原健吾 (すなはらけんご) SUNAHARAKENNGO
    /*  2 */ { 108, 0, "\x96\xb6\x93\x87\x97\x7a\x95\xbd", { 147, 168, 190, 150, 183, 178, 141, 144, 0 } },   // 霧島陽平 (きりしまようへい) KIRISHIMAYOUHEI
    /*  3 */ { 86, 0, "\x96\x8a\x96\xec\x8f\xac\x8f\x74", { 150, 147, 158, 148, 140, 170, 0 } },   // 槙野小春 (まきのこはる) MAKINOKOHARU
    /*  4 */ { 79, 0, "\x90\xa3\x90\xec\x97\x49\x90\x5e", { 172, 135, 180, 184, 178, 150, 0 } },   // 瀬川悠真 (せがわゆうま) SEGAWAYUUMA
    /*  5 */ { 79, 0, "\x96\xec\x81\x58\x91\xba\x88\xa8", { 158, 158, 154, 166, 123, 160, 144, 0 } },   // 野々村葵 (ののむらあおい) NONOMURAAOI
    /*  6 */ { 65, 0, "\x8c\xc3\x89\xea\x93\xa7", { 148, 135, 177, 160, 170, 0 } },   // 古賀透 (こがとおる) KOGATOORU
    /*  7 */ { 86, 0, "\x91\x81\x8d\xe2\x99\x7a", { 140, 182, 171, 145, 168, 202, 0 } },   // 早坂凛 (はやさかりん) HAYASAKARINN
    /*  8 */ { 108, 0, "\x8e\xc4\x8d\xe8\x8d\x71", { 190, 124, 171, 147, 180, 175, 170, 0 } },   // 柴崎航 (しばさきわたる) SHIBASAKIWATARU
    /*  9 */ { 108, 0, "\x8b\x7b\x93\xe0\x90\xe7\x90\x71", { 152, 182, 178, 191, 191, 142, 169, 0 } },   // 宮内千尋 (みやうちちひろ) MIYAUCHICHIHIRO
    /* 10 */ { 86, 0, "\x8a\xd6\x8d\xaa\x91\xe5\x92\x6e", { 172, 147, 156, 129, 144, 191, 0 } },   // 関根大地 (せきねだいち) SEKINEDAICHI
    /* 11 */ { 65, 0, "\x89\x48\x93\x63\x96\xec\xe0\x59", { 140, 175, 158, 152, 160, 0 } },   // 羽田野澪 (はたのみお) HATANOMIO
    /* 12 */ { 108, 0, "\x90\x6d\x89\xc8\x97\xba\x89\xee", { 157, 190, 155, 67, 178, 174, 146, 0 } },   // 仁科亮介 (にしなりょうすけ) NISHINARYOUSUKE
    /* 13 */ { 86, 0, "\x8b\xcb\x92\x4a\x8e\xd1\x8b\x47", { 147, 168, 175, 157, 171, 147, 0 } },   // 桐谷紗季 (きりたにさき) KIRITANISAKI
    /* 14 */ { 101, 0, "\x90\x85\x8f\xc0\x91\xf1\x8a\x43", { 152, 188, 159, 150, 175, 149, 152, 0 } },   // 水沼拓海 (みずぬまたくみ) MIZUNUMATAKUMI
    /* 15 */ { 72, 0, "\x8c\xcb\x92\xcb\x96\x47", { 177, 192, 145, 153, 134, 0 } },   // 戸塚萌 (とつかもえ) TOTSUKAMOE
    /* 16 */ { 94, 0, "\x91\x8a\x97\xc7\x90\x54\x96\xe7", { 171, 135, 166, 190, 202, 182, 0 } },   // 相良慎也 (さがらしんや) SAGARASHINNYA
    /* 17 */ { 65, 0, "\x90\xf3\x97\x74\x97\x52\x8b\x49", { 123, 171, 124, 184, 147, 0 } },   // 浅葉由紀 (あさばゆき) ASABAYUKI
    /* 18 */ { 65, 0, "\x8b\x76\x8f\x5a\x91\x93", { 149, 188, 152, 173, 178, 0 } },   // 久住蒼 (くずみそう) KUZUMISOU
    /* 19 */ { 86, 0, "\x93\xfa\x8c\xfc\x8d\xe7\x97\xc7", { 142, 155, 175, 171, 149, 166, 0 } },   // 日向咲良 (ひなたさくら) HINATASAKURA
    /* 20 */ { 101, 0, "\x90\x5e\x8e\xc4\x8b\xb1\x95\xbd", { 150, 190, 124, 43, 178, 141, 144, 0 } },   // 真柴恭平 (ましばきょうへい) MASHIBAKYOUHEI
    /* 21 */ { 58, 0, "\x89\x46\x96\xec\x95\x96", { 178, 158, 145, 134, 130, 0 } },   // 宇野楓 (うのかえで) UNOKAEDE
    /* 22 */ { 86, 0, "\x93\x82\x91\xf2\x8f\x83", { 145, 166, 171, 180, 122, 202, 0 } },   // 唐沢純 (からさわじゅん) KARASAWAJUNN
    /* 23 */ { 101, 0, "\x8c\x8e\x89\xaa\x8e\xb5\x8a\x43", { 192, 147, 160, 145, 155, 155, 152, 0 } },   // 月岡七海 (つきおかななみ) TSUKIOKANANAMI
    /* 24 */ { 86, 0, "\x96\xc2\x8a\x43\x94\xb9\x90\x6c", { 155, 170, 152, 140, 182, 177, 0 } },   // 鳴海隼人 (なるみはやと) NARUMIHAYATO
    /* 25 */ { 65, 0, "\x8c\xe4\x89\x80\x8d\xca", { 152, 173, 158, 123, 182, 0 } },   // 御園彩 (みそのあや) MISONOAYA
    /* 26 */ { 79, 0, "\x96\x78\x93\xe0\x8c\x5c", { 143, 168, 178, 191, 146, 144, 0 } },   // 堀内圭 (ほりうちけい) HORIUCHIKEI
    /* 27 */ { 65, 0, "\x8e\x4f\x89\x59\x8d\xf1", { 152, 178, 166, 171, 149, 0 } },   // 三浦朔 (みうらさく) MIURASAKU
    /* 28 */ { 94, 0, "\x90\xe7\x91\x81\x96\xa9", { 191, 140, 182, 152, 155, 177, 0 } },   // 千早湊 (ちはやみなと) CHIHAYAMINATO
    /* 29 */ { 86, 0, "\x8e\xc2\x8c\xb4\x90\x5e\x89\x9b", { 190, 158, 140, 166, 150, 160, 0 } },   // 篠原真央 (しのはらまお) SHINOHARAMAO
    /* 30 */ { 79, 0, "\x8a\xe2\x8d\xe8\x98\x40", { 144, 180, 171, 147, 167, 202, 0 } },   // 岩崎蓮 (いわさきれん) IWASAKIRENN
    /* 31 */ { 94, 0, "\x89\xc4\x96\xda\x8e\x8d\x90\x44", { 155, 192, 151, 190, 160, 168, 0 } },   // 夏目詩織 (なつめしおり) NATSUMESHIORI
    /* 32 */ { 79, 0, "\x90\x56\x93\xb0\x8d\x84", { 190, 202, 132, 178, 138, 178, 0 } },   // 新堂剛 (しんどうごう) SHINNDOUGOU
    /* 33 */ { 50, 0, "\x94\xaa\x96\xd8\x8c\x8b\x88\xdf", { 182, 137, 184, 144, 0 } },   // 八木結衣 (やぎゆい) YAGIYUI
    /* 34 */ { 101, 0, "\x8b\xda\x91\xf2\x8c\x92\x91\xbe", { 172, 168, 185, 180, 146, 202, 175, 0 } },   // 芹沢健太 (せりざわけんた) SERIZAWAKENNTA
    /* 35 */ { 94, 0, "\x91\xe5\x92\xce\x97\x79", { 160, 160, 192, 147, 140, 170, 145, 0 } },   // 大槻遥 (おおつきはるか) OOTSUKIHARUKA
    /* 36 */ { 94, 0, "\x8f\x48\x8b\x67\x8f\x43", { 123, 147, 183, 190, 160, 171, 154, 0 } },   // 秋吉修 (あきよしおさむ) AKIYOSHIOSAMU
    /* 37 */ { 86, 0, "\x8e\x75\x89\xea\x8d\xd8\x93\x45", { 190, 135, 155, 192, 152, 0 } },   // 志賀菜摘 (しがなつみ) SHIGANATSUMI
    /* 38 */ { 94, 0, "\x95\x97\x8a\xd4\x91\x8f", { 145, 185, 150, 171, 177, 190, 0 } },   // 風間聡 (かざまさとし) KAZAMASATOSHI
    /* 39 */ { 101, 0, "\x8a\x81\x8c\xb4\x94\xfc\x8c\x8e", { 145, 201, 180, 166, 152, 133, 147, 0 } },   // 梶原美月 (かじわらみづき) KAJIWARAMIDUKI
    /* 40 */ { 94, 0, "\x8d\x82\x8e\xe6\x8f\x78", { 175, 145, 177, 168, 105, 202, 0 } },   // 高取駿 (たかとりしゅん) TAKATORISHUNN
    /* 41 */ { 101, 0, "\x96\x5d\x8c\x8e\x8d\x81\x90\x44", { 153, 191, 133, 147, 145, 160, 168, 0 } },   // 望月香織 (もちづきかおり) MOCHIDUKIKAORI
    /* 42 */ { 108, 0, "\x94\x92\x90\xce\xe3\xc4\x91\xbe", { 190, 166, 144, 190, 104, 178, 175, 0 } },   // 白石翔太 (しらいししょうた) SHIRAISHISHOUTA
    /* 43 */ { 94, 0, "\x8d\x91\x8e\x7d\x92\x71\x8e\x71", { 149, 157, 134, 129, 177, 153, 148, 0 } },   // 国枝智子 (くにえだともこ) KUNIEDATOMOKO
    /* 44 */ { 72, 0, "\x89\xb3\x95\x94\x8d\x5f\x93\xf1", { 160, 177, 125, 148, 178, 201, 0 } },   // 乙部浩二 (おとべこうじ) OTOBEKOUJI
    /* 45 */ { 122, 0, "\x8e\xe1\x97\xd1\x90\x5e\x8b\xd5", { 180, 145, 124, 182, 190, 150, 148, 177, 0 } },   // 若林真琴 (わかばやしまこと) WAKABAYASHIMAKOTO
    /* 46 */ { 79, 0, "\x92\x4f\x89\x48\x97\x59\x88\xea", { 157, 180, 184, 178, 144, 191, 0 } },   // 丹羽雄一 (にわゆういち) NIWAYUUICHI
    /* 47 */ { 115, 0, "\x93\xa1\x91\xe3\x92\xdb", { 189, 201, 190, 169, 192, 154, 137, 0 } },   // 藤代紬 (ふじしろつむぎ) FUJISHIROTSUMUGI
    /* 48 */ { 86, 0, "\x8d\x5d\x94\x67\x8d\x46", { 134, 155, 152, 175, 145, 190, 0 } },   // 江波孝 (えなみたかし) ENAMITAKASHI
    /* 49 */ { 65, 0, "\x97\x4c\x94\x6e\x97\xe9", { 123, 168, 150, 174, 188, 0 } },   // 有馬鈴 (ありますず) ARIMASUZU
    /* 50 */ { 79, 0, "\x92\xc3\x93\x63\x88\xea\x8b\x50", { 192, 129, 145, 188, 147, 0 } },   // 津田一輝 (つだかずき) TSUDAKAZUKI
    /* 51 */ { 86, 0, "\x8c\x6a\x96\xd8\x93\xde\x8f\x8f", { 145, 192, 166, 137, 155, 160, 0 } },   // 桂木奈緒 (かつらぎなお) KATSURAGINAO
    /* 52 */ { 65, 0, "\x88\xe4\x8a\xd6\x97\xa4", { 144, 172, 147, 168, 149, 0 } },   // 井関陸 (いせきりく) ISEKIRIKU
    /* 53 */ { 86, 0, "\x8d\xe2\x8a\xaa\xe1\xc1\x8e\x71", { 171, 145, 150, 147, 150, 148, 0 } },   // 坂巻眞子 (さかまきまこ) SAKAMAKIMAKO
    /* 54 */ { 65, 0, "\x95\x58\x8e\xba\x97\xe7", { 142, 154, 169, 167, 144, 0 } },   // 氷室礼 (ひむろれい) HIMUROREI
    /* 55 */ { 101, 0, "\x93\xed\x95\xfc\x94\xfc", { 149, 174, 158, 147, 177, 153, 152, 0 } },   // 楠朋美 (くすのきともみ) KUSUNOKITOMOMI
    /* 56 */ { 86, 0, "\x94\xbf\x91\xab\x8a\x77", { 143, 123, 190, 150, 155, 128, 0 } },   // 帆足学 (ほあしまなぶ) HOASHIMANABU
    /* 57 */ { 94, 0, "\x8d\xaa\x8a\xdd\x9e\x78", { 156, 137, 190, 190, 160, 168, 0 } },   // 根岸栞 (ねぎししおり) NEGISHISHIORI
    /* 58 */ { 86, 0, "\x90\x77\x93\xe0\x93\x4f", { 201, 202, 155, 144, 177, 160, 170, 0 } },   // 陣内徹 (じんないとおる) JINNNAITOORU
    /* 59 */ { 86, 0, "\x95\x53\x90\xa3\x8c\xf5", { 153, 153, 172, 142, 145, 170, 0 } },   // 百瀬光 (ももせひかる) MOMOSEHIKARU
};
constexpr u32 name_count = std::size(names);

const word_entry end_record = { 0, 0, "", { 0 } };

// Each kind's names: a run of the list.
struct name_run {
    u32 first;
    u32 count;
};
constexpr name_run runs[] = { { 0, 26 }, { 26, 21 }, { 36, 24 }, { 13, 47 } };
static_assert(std::size(runs) == ending_word_kind_last - ending_word_kind_first + 1);
static_assert(runs[0].first + runs[0].count <= name_count && runs[1].first + runs[1].count <= name_count &&
              runs[2].first + runs[2].count <= name_count && runs[3].first + runs[3].count <= name_count);

const name_run* run_of(s32 kind) {
    if (kind < ending_word_kind_first || kind > ending_word_kind_last) return nullptr;
    return &runs[kind - ending_word_kind_first];
}

} // namespace

u32 ending_name_count(s32 kind) {
    const name_run* r = run_of(kind);
    return r ? r->count : 0;
}

const word_entry* ending_name_get(s32 kind, s32 index) {
    const name_run* r = run_of(kind);
    if (!r) return nullptr;
    if (index < 0 || u32(index) >= r->count) return &end_record;
    return &names[r->first + u32(index)];
}
