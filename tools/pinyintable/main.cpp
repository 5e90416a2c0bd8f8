// Writes the pinyin keyboard's syllable table as C++ from the Unihan readings and word counts.
// Usage: pinyintable <Unihan_Readings.txt> <Unihan_Variants.txt> <word counts> <overrides.txt>
//        <out.cpp>
#include "tools/pinyintable/CandidateOrder.h"
#include "tools/pinyintable/Sources.h"

#include "platform/FileCommit.h"

#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// The cut is made after ranking, so a syllable with more candidates loses its lowest-ranked ones.
constexpr int kMaxPerSyllable = 300;

// The keyboard's syllables by first letter; "" is the letter's empty marker record.
const char* const kSyllables[26] = {
    "a ai an ang ao",
    "- ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu",
    "- ca cai can cang cao ce cen ceng cha chai chan chang chao che chen cheng chi chong chou chu "
    "chua chuai chuan chuang chui chun chuo ci cong cou cu cuan cui cun cuo",
    "- da dai dan dang dao de dei den deng di dia dian diao die ding diu dong dou du duan dui dun "
    "duo",
    "e ei en eng er",
    "- fa fan fang fei fen feng fiao fo fou fu",
    "- ga gai gan gang gao ge gei gen geng gong gou gu gua guai guan guang gui gun guo",
    "- ha hai han hang hao he hei hen heng hong hou hu hua huai huan huang hui hun huo",
    "-",
    "- ji jia jian jiang jiao jie jin jing jiong jiu ju juan jue jun",
    "- ka kai kan kang kao ke kei ken keng kong kou ku kua kuai kuan kuang kui kun kuo",
    "- la lai lan lang lao le lei len leng li lia lian liang liao lie lin ling liu lo long lou lu "
    "luan lue lun luo lv lve",
    "m ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu",
    "n na nai nan nang nao ne nei nen neng ng ni nian niang niao nie nin ning niu nong nou nu nuan "
    "nue nun nuo nv nve",
    "o ou",
    "- pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu",
    "- qi qia qian qiang qiao qie qin qing qiong qiu qu quan que qun",
    "- ran rang rao re ren reng ri rong rou ru rua ruan rui run ruo",
    "- sa sai san sang sao se sen seng sha shai shan shang shao she shei shen sheng shi shou shu "
    "shua shuai shuan shuang shui shun shuo si song sou su suan sui sun suo",
    "- ta tai tan tang tao te tei teng ti tian tiao tie ting tong tou tu tuan tui tun tuo",
    "-",
    "-",
    "- wa wai wan wang wei wen weng wo wu",
    "- xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun",
    "- ya yai yan yang yao ye yi yin ying yo yong you yu yuan yue yun",
    "- za zai zan zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong "
    "zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo",
};

// Writes the characters as escapes, so the generated source stays plain ASCII here. Such an escape
// takes exactly four hex digits, hence the zero padding, and it can only express code points up to
// U+FFFF.
QString u16Literal(const std::vector<uint>& codes)
{
    QString s = QStringLiteral("u\"");
    for (const uint code : codes)
        s += QString::asprintf("\\u%04X", code);
    return s + QLatin1Char('"');
}

// ü syllables also answer to u after l and n: lue and nue take the characters of lve and nve.
QString readingOf(const QString& syllable)
{
    // The result is used for looking up characters only; the record keeps the typed spelling.
    // "lue" gives "l" + "ve" = "lve".
    if (syllable == QLatin1String("lue") || syllable == QLatin1String("nue"))
        return syllable.left(1) + QStringLiteral("ve");
    return syllable;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: pinyintable <Unihan_Readings.txt> <Unihan_Variants.txt> "
                             "<word counts> <overrides.txt> <out.cpp>\n");
        return 2;
    }
    Sources sources;
    // The readers run in this order and stop at the first failure, which has already been reported
    // on standard error. readOverrides stays last because it corrects the sets readReadings
    // builds.
    if (!readReadings(QString::fromLocal8Bit(argv[1]), sources) ||
        !readVariants(QString::fromLocal8Bit(argv[2]), sources) ||
        !readWordCounts(QString::fromLocal8Bit(argv[3]), sources) ||
        !readOverrides(QString::fromLocal8Bit(argv[4]), sources))
        return 1;

    // These three strings grow together and become the three generated arrays. index is the number
    // of records so far, so its value at the start of a letter is where that letter's records
    // begin: a has 5 entries and b has 17 with its marker, so the firsts start 0, 5, 22.
    QString records;
    QString counts;
    QString firsts;
    int index = 0;
    int total = 0;
    for (int letter = 0; letter < 26; ++letter) {
        const QStringList syllables =
            QString::fromLatin1(kSyllables[letter]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The marker counts as an entry, so a letter with no syllables, such as i, still has a
        // count of 1.
        counts += QString::number(syllables.size()) + QStringLiteral(", ");
        firsts += QString::number(index) + QStringLiteral(", ");
        for (const QString& entry : syllables) {
            const bool marker = entry == QLatin1String("-");
            // The first letter is implied by the letter's group and left out: "bang" is stored as
            // "ang". A one-letter syllable such as "a" is therefore stored with empty text like a
            // marker, but with real characters.
            const QString rest = marker ? QString() : entry.mid(1);
            records += QStringLiteral("    {u\"%1\", ").arg(rest);
            if (marker) {
                records += QStringLiteral("kNoCharacters},\n");
            } else {
                const QString reading = readingOf(entry);
                // value gives an empty set for a syllable nobody reads, which comes back as an
                // empty list and is caught below.
                const std::vector<uint> chars = candidateOrder(
                    reading, sources.bySyllable.value(reading), sources, kMaxPerSyllable);
                // Every listed syllable must have at least one character. The output is not opened
                // until all records are built, so stopping here leaves an existing table
                // untouched.
                if (chars.empty()) {
                    std::fprintf(stderr, "pinyintable: no characters for %s\n", qPrintable(entry));
                    return 1;
                }
                // Counts characters per record, so one that appears under several syllables is
                // counted for each, and those of "lve" again for "lue".
                total += int(chars.size());
                records += u16Literal(chars) + QStringLiteral("}, // ") + entry + QLatin1Char('\n');
            }
            // Markers advance the index too, since they take up a record; otherwise the first
            // indices of later letters would be off.
            ++index;
        }
    }

    QSaveFile out(QString::fromLocal8Bit(argv[5]));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    QTextStream s(&out);
    // kNoCharacters is written first because the marker records refer to it. The element types set
    // limits for the syllable list: at most 255 entries per letter, and no letter starting beyond
    // record 65535.
    s << "// Generated by tools/pinyintable from the Unihan readings and word counts; do not "
         "edit.\n"
      << "#include \"framework/widgets/PinyinTable.h\"\n\n"
      << "const char16_t kNoCharacters[] = u\"\";\n\n"
      << "const PinyinRecord kPinyinRecords[" << index << "] = {\n"
      << records << "};\n\n"
      << "const uint8_t kPinyinLetterCounts[26] = {" << counts << "};\n"
      << "const uint16_t kPinyinLetterFirst[26] = {" << firsts << "};\n"
      << "// " << total << " characters\n";
    // The stream buffers its text, so it must be flushed before the commit or the end of the table
    // could be missing from the file.
    s.flush();
    if (!platform::commitSaveFile(out))
        return 1;
    std::printf("pinyintable: %d records, %d characters\n", index, total);
    return 0;
}
