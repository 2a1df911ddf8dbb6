#include "gridtranslationfile.h"

#include <QFile>

namespace korax::i18n {

namespace {

[[noreturn]] void fail(const QString &origin, int line, const QString &what)
{
    throw GridTranslationError(QStringLiteral("%1, line %2: %3").arg(origin).arg(line).arg(what).toStdString());
}

QString unescape(const QString &text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

GridTranslationFile GridTranslationFile::parse(const QString &content, const QString &origin)
{
    GridTranslationFile file;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')) || line.size() < 3)
                fail(origin, lineNo, QStringLiteral("a language section is written [name]"));
            const QString name = line.mid(1, line.size() - 2).trimmed();
            for (const Language &l : file.languages) {
                if (l.name == name)
                    fail(origin, lineNo, QStringLiteral("the language [%1] appears twice").arg(name));
            }
            file.languages.append({name, {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            fail(origin, lineNo, QStringLiteral("expected 'text id = text'"));
        if (file.languages.isEmpty())
            fail(origin, lineNo, QStringLiteral("a text before the first [language] section"));
        const QString id = line.left(eq).trimmed();
        Language &language = file.languages.last();
        if (language.texts.contains(id))
            fail(origin, lineNo, QStringLiteral("the text id %1 appears twice in [%2]").arg(id, language.name));
        language.texts.insert(id, unescape(line.mid(eq + 1).trimmed()));
    }
    return file;
}

GridTranslationFile GridTranslationFile::read(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw GridTranslationError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()).toStdString());
    return parse(QString::fromUtf8(f.readAll()), path);
}

} // namespace korax::i18n
