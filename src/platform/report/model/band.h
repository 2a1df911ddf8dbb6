#pragma once

#include "element.h"

#include <QString>
#include <functional>
#include <vector>

namespace korax::report {

enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    ColumnFooter,
    Summary,
    PageFooter,
};

// A horizontal strip of the page. A stretching band grows with memos and sub-reports
// and shrinks to its visible content.
struct Band
{
    explicit Band(BandKind bandKind = BandKind::Detail)
        : kind(bandKind)
    {
    }

    BandKind kind;
    QString name;
    Micron height = 0;
    bool stretch = false;
    bool visible = true;
    std::vector<Element> elements;
    // Runs just before the band is laid out; may hide elements or re-open a child's data.
    std::function<void()> beforePrint;

    Element &add(Element element)
    {
        elements.push_back(std::move(element));
        return elements.back();
    }
};

} // namespace korax::report
