/*
 * Reads, edits and writes INI profiles while keeping every untouched line, comment and blank line
 * as written. The constructor reads the bytes, then either reuses a document ParsedFiles already
 * parsed from identical bytes or decodes and parses them into sections of Lines, with a preamble
 * section first. Readers look up the first section and entry whose trimmed name matches
 * case-insensitively. Every editing method goes through writable(), which copies a document still
 * shared with the cache or another IniFile before changing it. save re-serialises all lines with
 * the line break, encoding and byte-order mark the file was read with.
 */
#include "platform/system/IniFile.h"

#include "platform/system/WindowsPath.h"

#include <QFile>
#include <QSaveFile>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace kv {
namespace {

const QByteArray Utf8ByteOrderMark("\xEF\xBB\xBF");

// text is what serialise writes back, so a line read and never written reappears byte for byte.
struct Line {
    QString text;       // the line as written, trimmed of its line break
    QString key;        // set for key=value lines
    QString value;
    bool isEntry = false;
};

struct Section {
    QString name;
    QString headerText;
    bool isPreamble = false;    // the lines before the first section
    std::vector<Line> lines;
};

// Only matching quotes at both ends are removed. For example, 'abc' becomes abc, while "abc' stays
// as it is.
QString unquoted(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// Comment lines, lines without '=' and lines starting with '=' are kept as non-entries. For
// example, " Port = 211 " gives key Port and value 211.
Line parseLine(const QString& text)
{
    Line line{text, {}, {}, false};
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u';'))
        return line;
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals <= 0)
        return line;
    line.key = trimmed.left(equals).trimmed();
    line.value = unquoted(trimmed.mid(equals + 1).trimmed());
    line.isEntry = !line.key.isEmpty();
    return line;
}

bool isSectionHeader(const QString& trimmed) { return trimmed.startsWith(u'['); }

// For example, "[ Main ] x" names the section Main; a header with no ']' takes the rest of the
// line.
QString sectionNameOf(const QString& trimmed)
{
    const qsizetype close = trimmed.indexOf(u']');
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

bool containsLineBreak(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

void checkSectionName(const QString& section)
{
    if (section.trimmed().isEmpty() || section.contains(u']') || containsLineBreak(section))
        throw std::invalid_argument(QStringLiteral("Invalid INI section name: '%1'").arg(section).toStdString());
}

// Each rejected form would read back differently: '=' splits the key, a leading '[' makes a
// header, and a leading ';' makes a comment.
void checkKeyName(const QString& key)
{
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u'=') || trimmed.startsWith(u'[') || trimmed.startsWith(u';')
        || containsLineBreak(key))
        throw std::invalid_argument(QStringLiteral("Invalid INI key name: '%1'").arg(key).toStdString());
}

void checkValue(const QString& value)
{
    if (containsLineBreak(value))
        throw std::invalid_argument("INI values cannot contain line breaks");
}

// Accepts an optional sign and a 0x or $ hex prefix. For example, "-$1F" gives -31, while "0x"
// alone leaves nothing and fails.
bool parseInteger(QString text, int& result)
{
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    int base = 10;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text = text.mid(2);
    } else if (text.startsWith(u'$')) {
        base = 16;
        text = text.mid(1);
    }
    // Rejects what toLongLong would otherwise accept after the prefix, such as a second sign
    // ("--5") or leading space.
    if (text.isEmpty() || !text.front().isLetterOrNumber())
        return false;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, base);
    // The range is checked after the sign is applied, so "-0x80000000" gives INT_MIN while
    // "0x80000000" fails.
    const qlonglong signedValue = negative ? -value : value;
    if (!ok || signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return false;
    result = int(signedValue);
    return true;
}

} // namespace

struct IniFile::Document {
    QString path;
    bool existed = false;
    TextEncoding encoding = TextEncoding::Utf8;
    bool byteOrderMark = false;
    QString lineBreak = QStringLiteral("\n");
    std::vector<Section> sections;
    QString error;

    // With repeated sections the first one wins; the preamble has no name and never matches.
    const Section* find(const QString& name) const
    {
        for (const Section& section : sections)
            if (!section.isPreamble && section.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return &section;
        return nullptr;
    }
    Section* find(const QString& name) { return const_cast<Section*>(std::as_const(*this).find(name)); }

    static const Line* findEntry(const Section& section, const QString& key)
    {
        for (const Line& line : section.lines)
            if (line.isEntry && line.key.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
                return &line;
        return nullptr;
    }

    // A byte-order mark means UTF-8 and is remembered so save writes it back. Otherwise valid
    // UTF-8 stays UTF-8, and anything else is read as Big5 for code page 950 or as GBK for any
    // other page. The encoding is recorded so save writes the file in the same one.
    QString decode(QByteArray bytes, int legacyCodePage)
    {
        if (bytes.startsWith(Utf8ByteOrderMark)) {
            byteOrderMark = true;
            return TextCodec::decode(bytes.mid(Utf8ByteOrderMark.size()), TextEncoding::Utf8);
        }
        if (TextCodec::isValidUtf8(bytes))
            return TextCodec::decode(bytes, TextEncoding::Utf8);
        encoding = legacyCodePage == 950 ? TextEncoding::Big5 : TextEncoding::Gbk;
        return TextCodec::decode(bytes, encoding);
    }

    // The preamble is pushed first, so lines before any header have a section. For example,
    // "a\r\nb\r\n" splits into "a\r", "b\r" and "", and the trailing piece is dropped. Any line
    // ending in CR switches lineBreak to CRLF for the whole file.
    void parse(const QString& text)
    {
        sections.push_back(Section{{}, {}, true, {}});
        QStringList lines = text.split(u'\n');
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        for (QString& lineText : lines) {
            if (lineText.endsWith(u'\r')) {
                lineText.chop(1);
                lineBreak = QStringLiteral("\r\n");
            }
            const QString trimmed = lineText.trimmed();
            if (isSectionHeader(trimmed))
                sections.push_back(Section{sectionNameOf(trimmed), lineText, false, {}});
            else
                sections.back().lines.push_back(parseLine(lineText));
        }
    }

    // Every line, the last included, is followed by lineBreak, so a file read without a final line
    // break gains one on save.
    QString serialise() const
    {
        QString text;
        for (const Section& section : sections) {
            if (!section.isPreamble)
                text += section.headerText + lineBreak;
            for (const Line& line : section.lines)
                text += line.text + lineBreak;
        }
        return text;
    }
};

namespace {

// The documents of the files read lately, each with the bytes it was parsed
// from. A profile is read many times over while a form starts (every component
// that needs a setting reads it afresh); a file read again with the very same
// bytes and code page gets the document already parsed, shared until one of
// them is changed. The bytes are always read: a file edited in between is
// parsed again, so nothing read is ever stale.
class ParsedFiles {
public:
    static ParsedFiles& instance()
    {
        static ParsedFiles files;
        return files;
    }

    // Whole contents are compared, so a file changed in any byte misses the cache.
    std::shared_ptr<IniFile::Document> find(const QString& path, int legacyCodePage, const QByteArray& bytes)
    {
        const std::lock_guard lock(mutex_);
        for (const Entry& entry : entries_) {
            if (entry.path == path && entry.legacyCodePage == legacyCodePage && entry.bytes == bytes)
                return entry.document;
        }
        return nullptr;
    }

    // Files over 256 KiB are not kept. An older entry for the same path and code page is replaced,
    // and once 16 are held the oldest is dropped.
    void keep(const QString& path, int legacyCodePage, const QByteArray& bytes,
              std::shared_ptr<IniFile::Document> document)
    {
        if (bytes.size() > largestKept)
            return;
        const std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](const Entry& entry) {
            return entry.path == path && entry.legacyCodePage == legacyCodePage;
        });
        if (entries_.size() >= filesKept)
            entries_.erase(entries_.begin());
        entries_.push_back({path, legacyCodePage, bytes, std::move(document)});
    }

private:
    static constexpr std::size_t filesKept = 16;
    static constexpr qsizetype largestKept = 256 * 1024;

    struct Entry {
        QString path;
        int legacyCodePage;
        QByteArray bytes;
        std::shared_ptr<IniFile::Document> document;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace

// A missing or unreadable file gives an empty document holding only the preamble, with existed
// left false.
IniFile::IniFile(const QString& filePath, int legacyCodePage) : document_(std::make_shared<Document>())
{
    document_->path = WindowsPath::toPosix(filePath);
    QFile file(document_->path);
    if (!file.open(QIODevice::ReadOnly)) {
        document_->parse(QString());
        return;
    }
    const QByteArray bytes = file.readAll();
    // The cached document is shared as it is; writable() copies it before any change.
    if (std::shared_ptr<Document> parsed = ParsedFiles::instance().find(document_->path, legacyCodePage, bytes)) {
        document_ = std::move(parsed);
        return;
    }
    document_->existed = true;
    QString text;
    try {
        text = document_->decode(bytes, legacyCodePage);
    } catch (const EncodingError& error) {
        // The offset counts from the end of a byte-order mark.
        const qsizetype offset = error.byteOffset() + (document_->byteOrderMark ? Utf8ByteOrderMark.size() : 0);
        const int line = error.byteOffset() < 0 ? 0 : int(bytes.left(offset).count('\n')) + 1;
        throw EncodingError(document_->path, line, error);
    }
    document_->parse(text);
    // The cache and this object now share the document, so the first edit makes writable() copy
    // it.
    ParsedFiles::instance().keep(document_->path, legacyCodePage, bytes, document_);
}

// A document shared with the files read lately is copied before it changes.
IniFile::Document& IniFile::writable()
{
    // The copy is deep: Document holds its sections and lines by value.
    if (document_.use_count() > 1)
        document_ = std::make_shared<Document>(*document_);
    return *document_;
}

IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

QString IniFile::filePath() const { return document_->path; }
bool IniFile::fileExisted() const { return document_->existed; }
TextEncoding IniFile::encoding() const { return document_->encoding; }
QString IniFile::errorString() const { return document_->error; }

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Section* found = document_->find(section);
    const Line* entry = found ? Document::findEntry(*found, key) : nullptr;
    return entry ? entry->value : defaultValue;
}

// A missing key reads as empty text, which fails parsing and gives defaultValue.
int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    int value = 0;
    return parseInteger(readString(section, key), value) ? value : defaultValue;
}

bool IniFile::sectionExists(const QString& section) const { return document_->find(section) != nullptr; }

bool IniFile::keyExists(const QString& section, const QString& key) const
{
    const Section* found = document_->find(section);
    return found && Document::findEntry(*found, key);
}

// Repeated sections are listed once, under the first spelling found.
QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& section : document_->sections)
        if (!section.isPreamble && !names.contains(section.name, Qt::CaseInsensitive))
            names.append(section.name);
    return names;
}

QStringList IniFile::readSection(const QString& section) const
{
    QStringList keys;
    if (const Section* found = document_->find(section))
        for (const Line& line : found->lines)
            if (line.isEntry && !keys.contains(line.key, Qt::CaseInsensitive))
                keys.append(line.key);
    return keys;
}

QStringList IniFile::readSectionValues(const QString& section) const
{
    QStringList pairs;
    for (const QString& key : readSection(section))
        pairs.append(key + u'=' + readString(section, key));
    return pairs;
}

// The checks run before writable(), so an invalid argument throws without copying or changing the
// document. A missing section is appended at the end with a "[name]" header.
void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    checkSectionName(section);
    checkKeyName(key);
    checkValue(value);
    Document& document = writable();
    Section* found = document.find(section);
    if (!found) {
        const QString name = section.trimmed();
        document.sections.push_back(Section{name, u'[' + name + u']', false, {}});
        found = &document.sections.back();
    }
    // An existing entry keeps its key's spelling, but its line is rebuilt as key=value, dropping
    // the old spacing.
    if (Line* entry = const_cast<Line*>(Document::findEntry(*found, key))) {
        entry->value = unquoted(value.trimmed());
        entry->text = entry->key + u'=' + value;
        return;
    }
    // New keys go after the section's last entry, ahead of the blank lines that
    // usually separate it from the next section.
    auto insertAt = found->lines.end();
    // For example, in lines [a=1, b=2, "", ";c"] the walk stops after b=2. In a section with no
    // entry it reaches the start and falls back to the end, after any comments.
    while (insertAt != found->lines.begin() && !std::prev(insertAt)->isEntry)
        --insertAt;
    if (insertAt == found->lines.begin())
        insertAt = found->lines.end();
    const QString name = key.trimmed();
    found->lines.insert(insertAt, Line{name + u'=' + value, name, unquoted(value.trimmed()), true});
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    // Every entry with that key is removed, not only the first.
    Section* found = writable().find(section);
    if (!found)
        return;
    std::erase_if(found->lines, [&key](const Line& line) {
        return line.isEntry && line.key.compare(key.trimmed(), Qt::CaseInsensitive) == 0;
    });
}

void IniFile::eraseSection(const QString& section)
{
    // Every section with that name is erased, together with its lines.
    std::erase_if(writable().sections, [&section](const Section& candidate) {
        return !candidate.isPreamble && candidate.name.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
    });
}

bool IniFile::save()
{
    Document& document = writable();
    QByteArray bytes = TextCodec::encode(document.serialise(), document.encoding);
    if (document.byteOrderMark)
        bytes.prepend(Utf8ByteOrderMark);
    // QSaveFile writes to a temporary file and commit puts it in place, so a failed save leaves
    // the old file intact; errorString reports the reason until a later save succeeds.
    QSaveFile file(document.path);
    // Unbuffered: a buffered write that fails only when commit flushes it (a
    // full disk under a small file) is not seen by commit, which would then put
    // the cut-off file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        document.error = file.errorString();
        return false;
    }
    document.error.clear();
    document.existed = true;
    return true;
}

} // namespace kv
