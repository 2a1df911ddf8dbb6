#pragma once

#include "summaryfixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A test suite whose tests share one summary server, written once for the suite in a
// temporary folder that the tests may also write their files into.
class SummaryServerSuite : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        folder() = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder()->isValid());
        summaryfixture::createServer(dataDir());
    }
    static void TearDownTestSuite() { folder().reset(); }

    static QString dataDir() { return folder()->filePath("server"); }
    static QString filePath(const QString &name) { return folder()->filePath(name); }
    static QString path() { return folder()->path(); }

private:
    static std::unique_ptr<QTemporaryDir> &folder()
    {
        static std::unique_ptr<QTemporaryDir> dir;
        return dir;
    }
};
