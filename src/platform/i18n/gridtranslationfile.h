#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <stdexcept>

namespace korax::i18n {

// A grid translation file that cannot be read; what() names the file and line.
class GridTranslationError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The grid translation file "traducaodevexpress.ini": UTF-8 text, one section per language in
// file order, one "text id = text" line per translated grid text:
//
//   ; comment
//   [Português]
//   GridNoDataInfoText = <Sem dados>
//   [English]
//   GridNoDataInfoText = <No data to display>
//
// Blanks around ids and texts are dropped; "\n" in a text is a line break and "\\" a backslash.
struct GridTranslationFile
{
    struct Language
    {
        QString name;
        QMap<QString, QString> texts;
    };
    QList<Language> languages;

    static constexpr const char *FileName = "traducaodevexpress.ini";

    // `origin` names the source in error messages.
    static GridTranslationFile parse(const QString &content, const QString &origin);
    static GridTranslationFile read(const QString &path);
};

} // namespace korax::i18n
