#pragma once

#include "serverfixture.h"

#include "U_Datamodule_Library.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A data module that logs in to the test server by itself, with no grid translation file
// beside the "host executable" (an empty temporary folder).
class DataModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ServerFixture::instance();
        ASSERT_TRUE(m_hostFolder.isValid());
    }

    TDataModule_Library &dataModule()
    {
        if (!m_dataModule)
            m_dataModule = std::make_unique<TDataModule_Library>(
                nullptr, ServerFixture::instance().settings(), m_hostFolder.path());
        return *m_dataModule;
    }

    QTemporaryDir m_hostFolder;
    std::unique_ptr<TDataModule_Library> m_dataModule;
};
