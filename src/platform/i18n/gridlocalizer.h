#pragma once

#include "gridtranslationfile.h"

#include <QString>

namespace korax::i18n {

// The grid components' own texts in the language picked from the grid translation file.
// Inactive (the built-in texts) until a file is loaded.
class GridLocalizer
{
public:
    // The file "traducaodevexpress.ini" in the host program's folder. Without that file
    // nothing changes and false is returned. Otherwise picks the file's second language (the
    // last one when it has fewer) and activates; a file that cannot be read or parsed throws
    // GridTranslationError and leaves the localizer as it was.
    bool loadFromFolder(const QString &folder);
    void load(const GridTranslationFile &file);

    int languageCount() const { return int(m_file.languages.size()); }
    QString languageName() const;
    // Counted from 0; beyond the last language, the last one.
    int languageIndex() const { return m_index; }
    void selectLanguage(int index);

    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active && !m_file.languages.isEmpty(); }

    // The translation of a grid text, or `defaultText` when inactive or not translated.
    QString text(const QString &id, const QString &defaultText) const;

private:
    GridTranslationFile m_file;
    int m_index = 0;
    bool m_active = false;
};

} // namespace korax::i18n
