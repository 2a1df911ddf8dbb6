#pragma once

#include <QString>
#include <optional>

namespace korax::report::test {

// The text of a PDF as pdftotext reads it (layout kept, pages split by form feeds);
// nullopt when pdftotext is not installed.
std::optional<QString> pdfText(const QString &fileName);

} // namespace korax::report::test
