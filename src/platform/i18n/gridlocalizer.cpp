#include "gridlocalizer.h"

#include <QDir>
#include <QFileInfo>

namespace korax::i18n {

bool GridLocalizer::loadFromFolder(const QString &folder)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(GridTranslationFile::FileName));
    if (!QFileInfo(path).isFile())
        return false;
    load(GridTranslationFile::read(path));
    selectLanguage(1);
    setActive(true);
    return m_active;
}

void GridLocalizer::load(const GridTranslationFile &file)
{
    m_file = file;
    m_index = 0;
    if (m_file.languages.isEmpty())
        m_active = false;
}

QString GridLocalizer::languageName() const
{
    return m_file.languages.isEmpty() ? QString() : m_file.languages[m_index].name;
}

void GridLocalizer::selectLanguage(int index)
{
    const int last = languageCount() - 1;
    m_index = qBound(0, index, qMax(0, last));
}

QString GridLocalizer::text(const QString &id, const QString &defaultText) const
{
    if (!m_active || m_file.languages.isEmpty())
        return defaultText;
    return m_file.languages[m_index].texts.value(id, defaultText);
}

} // namespace korax::i18n
