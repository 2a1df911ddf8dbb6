#include "reportwindowtest.h"

#include "U_RSumarioInventarioFisico.h"

#include "korax/server/settings.h"

#include <QTest>
#include <QToolButton>

namespace {

constexpr double kMinute = 1.0 / 1440;

} // namespace

// The modal window opens only when the server clock is within three hours of the local one;
// the non-modal one opens whatever the difference. A modal window is destroyed when it
// closes, a non-modal one stays, hidden.
TEST_F(ReportWindowTest, TheLauncherChecksTheServerClockInModalMode)
{
    struct Case
    {
        const char *name;
        double offsetDays;
        bool modal;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"2h59 ahead, modal", 179 * kMinute, true, true},
        {"3h01 ahead, modal", 181 * kMinute, true, false},
        {"2h59 behind, modal", -179 * kMinute, true, true},
        {"3h01 behind, modal", -181 * kMinute, true, false},
        {"same clock, modal", 0, true, true},
        {"3h01 ahead, non-modal", 181 * kMinute, false, true},
        {"2h59 ahead, non-modal", 179 * kMinute, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        korax::server::setClockOffsetDays(dataDir().toStdString(), c.offsetDays);

        bool shownModally = false;
        if (c.modal) {
            whenModal<TF_RSumarioInventarioFisico>([&](TF_RSumarioInventarioFisico *window) {
                shownModally = true;
                QTest::mouseClick(window->B_Sair(), Qt::LeftButton);
            });
        }
        Ex_F_RSumarioInventarioFisico(c.modal);
        QCoreApplication::processEvents();

        if (c.modal) {
            EXPECT_EQ(shownModally, c.opens);
            EXPECT_TRUE(F_RSumarioInventarioFisico.isNull()) << "destroyed before the launcher returns";
        } else {
            ASSERT_FALSE(F_RSumarioInventarioFisico.isNull());
            EXPECT_TRUE(F_RSumarioInventarioFisico->isVisible());
            EXPECT_FALSE(F_RSumarioInventarioFisico->isModal());
            F_RSumarioInventarioFisico->close();
            EXPECT_FALSE(F_RSumarioInventarioFisico.isNull()) << "a closed non-modal window stays";
            EXPECT_FALSE(F_RSumarioInventarioFisico->isVisible());
        }
        if (c.opens) {
            EXPECT_TRUE(m_boxes.empty());
        } else {
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0].text, QString("Data/hora do servidor é muito diferente do computador local."));
            EXPECT_EQ(m_boxes[0].icon, korax::ui::MessageIcon::Warning);
            EXPECT_EQ(m_boxes[0].buttons, korax::ui::MessageButtons::Ok);
        }
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
    }
}
