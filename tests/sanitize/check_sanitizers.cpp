// SPDX-License-Identifier: GPL-3.0-or-later
// Built only with KVELMAR_SANITIZE: fails, at compile or at run time, when
// the sanitizers that build promises are not there, so that an
// uninstrumented build cannot pass for the sanitizer run.
#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <climits>
#include <cstring>
#include <memory>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVELMAR_HAS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KVELMAR_HAS_ASAN 1
#endif
#ifndef KVELMAR_HAS_ASAN
#error "KVELMAR_SANITIZE is on but this file is not built with AddressSanitizer"
#endif

#include <sanitizer/asan_interface.h>

namespace {

// The argument that makes the program overflow an int instead of testing.
constexpr const char *OverflowArgument = "--overflow";

int OverflowAnInt()
{
    volatile int largest = INT_MAX; // volatile: the sum is made at run time
    volatile int one = 1;
    const int sum = largest + one;
    return sum == INT_MIN ? 0 : 1;
}

} // namespace

class TestSanitizers : public QObject
{
    Q_OBJECT
private slots:
    // ASan puts a poisoned redzone right after every heap block.
    void heapRedzoneIsPoisoned()
    {
        const auto block = std::make_unique<char[]>(16);
        QVERIFY(!__asan_address_is_poisoned(block.get() + 15));
        QVERIFY(__asan_address_is_poisoned(block.get() + 16));
    }

    // UBSan reports a signed overflow and stops the program.
    void signedOverflowStops()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(OverflowArgument)});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray errors = child.readAllStandardError();
        QVERIFY2(errors.contains("runtime error: signed integer overflow"), errors.constData());
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
    }
};

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], OverflowArgument) == 0)
        return OverflowAnInt();
    QCoreApplication app(argc, argv);
    TestSanitizers test;
    return QTest::qExec(&test, argc, argv);
}

#include "check_sanitizers.moc"
