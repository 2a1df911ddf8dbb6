#pragma once

#include "NumEdit.h"
#include "platform/format/formatsettings.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// A shown, active window with the number edit and a plain edit after it to take the focus.
// Beeps are counted; the module's separators (',' decimals, '.' thousands) are in force.
class NumEditFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedSettings = korax::format::formatSettings();
        korax::format::formatSettings() = korax::format::FormatSettings();
        m_savedBeep = TNumEdit::setBeepFunction([this] { ++beeps; });
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        edit = new TNumEdit(window.get());
        edit->setObjectName("NumEdit1");
        edit->setMinimumWidth(240);
        other = new QLineEdit(window.get());
        layout->addWidget(edit);
        layout->addWidget(other);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The window gave the edit the focus on showing; start from outside it.
        other->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_FALSE(edit->hasFocus());
    }

    void TearDown() override
    {
        window.reset();
        TNumEdit::setBeepFunction(m_savedBeep);
        korax::format::formatSettings() = m_savedSettings;
    }

    void focusEdit()
    {
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
    }

    std::unique_ptr<QWidget> window;
    TNumEdit *edit = nullptr;
    QLineEdit *other = nullptr;
    int beeps = 0;

private:
    korax::format::FormatSettings m_savedSettings;
    TNumEdit::BeepFunction m_savedBeep;
};
