// Writes the pinyin keyboard's syllable table as C++ from the Unihan readings.
// Usage: pinyintable <Unihan_Readings.txt> <overrides.txt> <out.cpp>
#include "platform/FileCommit.h"
#include "platform/Text.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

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

// Drops the tone marks and writes ü as v: "lüè" -> "lve", "ǹg" -> "ng".
QString toneless(const QString& reading)
{
    const QString split = reading.normalized(QString::NormalizationForm_D);
    QString result;
    for (int i = 0; i < split.size(); ++i) {
        const QChar c = split[i];
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const bool umlaut = c.toLower() == QLatin1Char('u') && i + 1 < split.size() &&
                            split[i + 1] == QChar(0x0308);
        result += umlaut ? QChar(QLatin1Char('v')) : c.toLower();
    }
    return result;
}

struct Candidate
{
    uint code = 0;
    int pinlu = 0; // frequency of this reading, 0 when none
    int level = 3; // 1 GB2312 level 1, 2 level 2, 3 the rest
    int gb = 0;    // the GB code, for order within a level
};

bool isLevel1(int gb)
{
    return gb >= 0xB0A1 && gb <= 0xD7FE && (gb & 0xFF) >= 0xA1;
}

bool isLevel2(int gb)
{
    return gb >= 0xD8A1 && gb <= 0xF7FE && (gb & 0xFF) >= 0xA1;
}

// The two GB bytes of a character as one number, 0 when it does not take exactly two.
int gbCode(uint code)
{
    const char32_t c = code;
    const QByteArray bytes = platform::toGb(QString::fromUcs4(&c, 1));
    if (bytes.size() != 2 || uchar(bytes[0]) < 0x81)
        return 0;
    return (uchar(bytes[0]) << 8) | uchar(bytes[1]);
}

uint codeOf(const QString& field)
{
    return field.mid(2).toUInt(nullptr, 16);
}

struct Readings
{
    QHash<QString, QMap<uint, int>> bySyllable; // syllable -> code -> pinlu count
};

void addReading(Readings& r, uint code, const QString& reading, int count)
{
    const QString syllable = toneless(reading);
    if (syllable.isEmpty())
        return;
    int& stored = r.bySyllable[syllable][code];
    stored = std::max(stored, count);
}

bool readUnihan(const QString& path, Readings& r)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pinyintable: cannot read %s\n", qPrintable(path));
        return false;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Fields: code point, property, value (tab separated).
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 3)
            continue;
        const uint code = codeOf(fields[0]);
        const QString& property = fields[1];
        const QStringList values = fields[2].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (property == QLatin1String("kMandarin")) {
            for (const QString& v : values)
                addReading(r, code, v, 0);
        } else if (property == QLatin1String("kHanyuPinlu")) {
            // reading(count)
            for (const QString& v : values) {
                const int open = v.indexOf(QLatin1Char('('));
                if (open > 0)
                    addReading(r, code, v.left(open), v.mid(open + 1).chopped(1).toInt());
            }
        } else if (property == QLatin1String("kHanyuPinyin") ||
                   property == QLatin1String("kXHC1983")) {
            // location:reading[,reading...]
            for (const QString& v : values) {
                const int colon = v.indexOf(QLatin1Char(':'));
                for (const QString& reading : v.mid(colon + 1).split(QLatin1Char(',')))
                    addReading(r, code, reading, 0);
            }
        }
    }
    return true;
}

// "<syllable> <characters>" adds readings; "-<syllable> <characters>" removes them.
bool readOverrides(const QString& path, Readings& r)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pinyintable: cannot read %s\n", qPrintable(path));
        return false;
    }
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        line = line.left(line.indexOf(QLatin1Char('#'))).trimmed();
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 2)
            continue;
        const bool remove = parts[0].startsWith(QLatin1Char('-'));
        const QString syllable = remove ? parts[0].mid(1) : parts[0];
        QMap<uint, int>& codes = r.bySyllable[syllable];
        for (const uint code : parts[1].toUcs4()) {
            if (remove)
                codes.remove(code);
            else
                codes[code] = std::max(codes.value(code), 0);
        }
    }
    return true;
}

std::vector<uint> charactersOf(const QMap<uint, int>& codes)
{
    std::vector<Candidate> list;
    for (auto it = codes.begin(); it != codes.end(); ++it) {
        Candidate c;
        c.code = it.key();
        c.gb = gbCode(c.code);
        if (c.gb == 0)
            continue;
        c.pinlu = it.value();
        c.level = isLevel1(c.gb) ? 1 : isLevel2(c.gb) ? 2 : 3;
        list.push_back(c);
    }
    // Traditional and simplified forms share their counts; the level puts the simplified first.
    std::sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
        if (a.pinlu != b.pinlu)
            return a.pinlu > b.pinlu;
        if (a.level != b.level)
            return a.level < b.level;
        return a.gb < b.gb;
    });
    std::vector<uint> out;
    for (const Candidate& c : list) {
        if (int(out.size()) == kMaxPerSyllable)
            break;
        out.push_back(c.code);
    }
    return out;
}

QString u16Literal(const std::vector<uint>& codes)
{
    QString s = QStringLiteral("u\"");
    for (const uint code : codes)
        s += QString::asprintf("\\u%04X", code);
    return s + QLatin1Char('"');
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: pinyintable <Unihan_Readings.txt> <overrides.txt> <out.cpp>\n");
        return 2;
    }
    Readings readings;
    if (!readUnihan(QString::fromLocal8Bit(argv[1]), readings) ||
        !readOverrides(QString::fromLocal8Bit(argv[2]), readings))
        return 1;
    // ü syllables also answer to u after l and n.
    readings.bySyllable[QStringLiteral("lue")] = readings.bySyllable.value(QStringLiteral("lve"));
    readings.bySyllable[QStringLiteral("nue")] = readings.bySyllable.value(QStringLiteral("nve"));

    QString records;
    QString counts;
    QString firsts;
    int index = 0;
    int total = 0;
    for (int letter = 0; letter < 26; ++letter) {
        const QStringList syllables =
            QString::fromLatin1(kSyllables[letter]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        counts += QString::number(syllables.size()) + QStringLiteral(", ");
        firsts += QString::number(index) + QStringLiteral(", ");
        for (const QString& entry : syllables) {
            const bool marker = entry == QLatin1String("-");
            const QString rest = marker ? QString() : entry.mid(1);
            records += QStringLiteral("    {u\"%1\", ").arg(rest);
            if (marker) {
                records += QStringLiteral("kNoCharacters},\n");
            } else {
                const std::vector<uint> chars = charactersOf(readings.bySyllable.value(entry));
                if (chars.empty()) {
                    std::fprintf(stderr, "pinyintable: no characters for %s\n", qPrintable(entry));
                    return 1;
                }
                total += int(chars.size());
                records += u16Literal(chars) + QStringLiteral("}, // ") + entry + QLatin1Char('\n');
            }
            ++index;
        }
    }

    QSaveFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    QTextStream s(&out);
    s << "// Generated by tools/pinyintable from the Unihan readings; do not edit.\n"
      << "#include \"framework/widgets/PinyinTable.h\"\n\n"
      << "const char16_t kNoCharacters[] = u\"\";\n\n"
      << "const PinyinRecord kPinyinRecords[" << index << "] = {\n"
      << records << "};\n\n"
      << "const uint8_t kPinyinLetterCounts[26] = {" << counts << "};\n"
      << "const uint16_t kPinyinLetterFirst[26] = {" << firsts << "};\n"
      << "// " << total << " characters\n";
    s.flush();
    if (!platform::commitSaveFile(out))
        return 1;
    std::printf("pinyintable: %d records, %d characters\n", index, total);
    return 0;
}
