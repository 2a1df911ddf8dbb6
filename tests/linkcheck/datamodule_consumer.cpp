// A program that uses the data module and nothing else, so that what the data module makes
// its users load shows in this program's dynamic section.
#include "U_Datamodule_Library.h"

#include "langdispatcher.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    TDataModule_Library dataModule(nullptr, korax::data::ModuleSettings{}, QString());
    std::printf("%d languages\n", dataModule.siLangDispatcher_Main()->languageCount());
    return 0;
}
