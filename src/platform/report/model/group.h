#pragma once

#include "band.h"

namespace korax::report {

// Records with the same break-field value form a group, framed by its header and footer.
struct Group
{
    QString name;
    QString breakField;
    // A group that fits on a page is not split across a page end.
    bool keepTogether = false;
    Band header{BandKind::GroupHeader};
    Band footer{BandKind::GroupFooter};
};

} // namespace korax::report
