// SPDX-License-Identifier: GPL-3.0-or-later
// TFSpinEdit driven by real key and mouse events, in a locale whose decimal
// separator is "." (C) and in Hungarian, whose separator is ",".
//
// ctest runs this program twice: with the C library's numeric locale "C",
// and with one whose decimal separator is "," (KVELMAR_C_DECIMAL_POINT names
// the separator that locale must give). The text must follow Qt's locale
// alone, whatever the C library's says.
#include "app/fspin/fspin.h"
#include "app/fspin/fspinbutton.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <clocale>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Only the exact name "hu" gives Hungarian; every other string falls back to the C locale. A data
// row for a third locale needs a branch here first, or it would run as C.
QLocale LocaleNamed(const QString &name)
{
    return name == QLatin1String("hu") ? QLocale(QLocale::Hungarian, QLocale::Hungary)
                                       : QLocale::c();
}

// Types each character as a key; "\b" is Backspace and "\r" is Enter.
void TypeKeys(QWidget *widget, const QString &keys)
{
    // Each character goes out as its own press and release, so a refused one beeps once and those
    // after it still arrive. Keep the strings to Latin-1: toLatin1() turns a character outside it
    // into 0.
    for (QChar key : keys) {
        if (key == QLatin1Char('\b'))
            QTest::keyClick(widget, Qt::Key_Backspace);
        else if (key == QLatin1Char('\r'))
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::keyClick(widget, key.toLatin1());
    }
}

// The size input of the main window: 0.02 to 1.0 in steps of 0.01.
void SetUpAsSizeInput(TFSpinEdit &edit)
{
    // The limits come before the value because only SetValue clamps; setting a limit later would
    // leave the text as it is. The increment and the value go through the default precision of 2,
    // so the edit starts out showing "1.00".
    edit.SetMinValue(0.02f);
    edit.SetMaxValue(1.0f);
    edit.SetIncrement(0.01f);
    edit.SetValue(1.0f);
}

// A window with the spin edit and a plain line edit to move the focus to.
struct Window
{
    // The layout installed on this widget makes it the parent of both edits, so it deletes them
    // when the Window goes out of scope. Nothing else may delete them.
    QWidget widget;
    TFSpinEdit *edit = new TFSpinEdit;
    QLineEdit *other = new QLineEdit;

    Window()
    {
        auto *layout = new QVBoxLayout(&widget);
        layout->addWidget(edit);
        layout->addWidget(other);
        widget.show();
        widget.activateWindow();
        // Moving the focus from one edit to the other counts only in an active window, so wait for
        // that here. A failed QVERIFY records the failure but returns from this constructor alone;
        // the test that made the window carries on.
        QVERIFY(QTest::qWaitForWindowActive(&widget));
    }
};

} // namespace

// Qt Test finds the private slots by their names: a slot ending in _data fills the table for the
// slot named without that ending, which then runs once per row. init() and cleanup() go around
// each run. A test tells refused input from input that is silently dropped by comparing both the
// text and the number of beeps.
class TestFSpin : public QObject
{
    Q_OBJECT

private:
    // Calls of the beep handler since init() last ran, so each row of a table starts its count at
    // 0.
    int FBeeps = 0;

private slots:
    // QApplication has set the C library's locale from the environment. A
    // comma locale that is not installed would leave "C" in place and the
    // comma run would prove nothing, so check that it took.
    void initTestCase()
    {
        // Without the variable qgetenv gives an empty array and the check is skipped, so the
        // program can also be run by hand. A failure here keeps Qt Test from running the test
        // functions at all.
        const QByteArray expected = qgetenv("KVELMAR_C_DECIMAL_POINT");
        if (!expected.isEmpty())
            QCOMPARE(QByteArray(std::localeconv()->decimal_point), expected);
    }

    void init()
    {
        QLocale::setDefault(QLocale::c());
        FBeeps = 0;
        // The handler is static, shared by all spin edits, and captures this object; cleanup()
        // takes it away again.
        TFSpinEdit::SetBeepHandler([this] { ++FBeeps; });
    }

    void cleanup()
    {
        // cleanup() also runs when a failed check has made the test function return early, so
        // neither the handler nor a Hungarian default locale outlives the row that set it.
        TFSpinEdit::SetBeepHandler({});
        QLocale::setDefault(QLocale::c());
    }

    void createsWithDefaultsAndNoRange()
    {
        TFSpinEdit edit;
        // The initial text is a plain "0", not "0.00": the precision takes effect only when a
        // value is written.
        QCOMPARE(edit.text(), QStringLiteral("0"));
        QCOMPARE(edit.Increment(), 1.0f);
        QCOMPARE(edit.Precision(), 2);
        QVERIFY(edit.EditorEnabled());
        QCOMPARE(edit.MinValue(), 0.0f);
        QCOMPARE(edit.MaxValue(), 0.0f);
        // With both limits at 0 there is no range, so -1234.5 is not pulled to 0. The step then
        // adds the default increment of 1: -1234.50 becomes -1233.50.
        edit.SetValue(-1234.5f);
        QCOMPARE(edit.text(), QStringLiteral("-1234.50"));
        edit.UpClick();
        QCOMPARE(edit.text(), QStringLiteral("-1233.50"));
    }

    void settingLimitsNeitherClampsNorFormats()
    {
        TFSpinEdit edit;
        edit.setText(QStringLiteral("5"));
        edit.SetMinValue(0.02f);
        edit.SetMaxValue(1.0f);
        edit.SetIncrement(0.01f);
        edit.SetPrecision(4);
        QCOMPARE(edit.text(), QStringLiteral("5"));
        // Value() reports what the text says, even past MaxValue.
        QCOMPARE(edit.Value(), 5.0f);
        // Writing the same value back is what applies the settings: 5 is clamped to the maximum 1,
        // then formatted with four decimals.
        edit.SetValue(edit.Value());
        QCOMPARE(edit.text(), QStringLiteral("1.0000"));
    }

    void readsValue_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("value");
        // It must match the minimum that readsValue() sets. No row's text spells -7, so a failed
        // parse cannot pass for a proper reading.
        const float min = -7.0f; // what text that does not parse reads as
        QTest::newRow("C point") << "C"
                                 << "0.5" << 0.5f;
        QTest::newRow("C comma") << "C"
                                 << "0,5" << min;
        // The comma is refused even where it would group thousands: this text reads as the
        // minimum, not as 1000.
        QTest::newRow("C thousands") << "C"
                                     << "1,000" << min;
        QTest::newRow("hu comma") << "hu"
                                  << "0,5" << 0.5f;
        QTest::newRow("hu point") << "hu"
                                  << "0.5" << min;
        QTest::newRow("rounded to single") << "C"
                                           << "0.1" << 0.1f;
        QTest::newRow("negative") << "hu"
                                  << "-1,25" << -1.25f;
        QTest::newRow("plus") << "C"
                              << "+3" << 3.0f;
        QTest::newRow("empty") << "C"
                               << "" << min;
        QTest::newRow("lone minus") << "C"
                                    << "-" << min;
        QTest::newRow("lone plus") << "hu"
                                   << "+" << min;
        QTest::newRow("two signs") << "C"
                                   << "+-1" << min;
        QTest::newRow("largest single") << "C"
                                        << "3.4e38" << 3.4e38f;
        // The largest single is about 3.4028e38, so 3.4e38 in the row before fits and this one
        // does not. It counts as text that does not parse, rather than as infinity.
        QTest::newRow("too large for a single") << "C"
                                                << "3.5e38" << min;
        // This and the next row hold words that name floating-point values; they must read as the
        // minimum all the same, so that no NaN or infinity enters the edit's arithmetic.
        QTest::newRow("nan") << "C"
                             << "nan" << min;
        QTest::newRow("inf") << "C"
                             << "inf" << min;
        QTest::newRow("letters") << "C"
                                 << "1a" << min;
    }

    void readsValue()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(float, value);
        // The default locale is in place before the edit is made, so the row holds whether the
        // edit looks at the locale when it is constructed or at each use.
        QLocale::setDefault(LocaleNamed(locale));
        TFSpinEdit edit;
        // Only the minimum is set and MaxValue stays 0, yet rows such as "+3" expect 3: reading
        // does not clamp.
        edit.SetMinValue(-7.0f);
        edit.setText(text);
        // QCOMPARE compares floats with a relative tolerance of about one in 100000, not bit by
        // bit.
        QCOMPARE(edit.Value(), value);
    }

    void writesValue_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("precision");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("C") << "C" << 2 << 1.0f << "1.00";
        QTest::newRow("hu") << "hu" << 2 << 1.0f << "1,00";
        QTest::newRow("rounded") << "C" << 2 << 0.999f << "1.00";
        QTest::newRow("no decimals") << "C" << 0 << 12.7f << "13";
        QTest::newRow("no group separator") << "hu" << 2 << 1234567.0f << "1234567,00";
        // At most seven significant digits are kept and the rest of the precision is filled with
        // zeros: 123456.78 becomes 123456.8, then "123456.80".
        QTest::newRow("7 significant digits") << "C" << 2 << 123456.78f << "123456.80";
        QTest::newRow("zeros after 7 digits") << "C" << 10 << 1.0f / 3.0f << "0.3333333000";
        QTest::newRow("small") << "C" << 4 << 0.0001234f << "0.0001";
        QTest::newRow("negative") << "hu" << 1 << -2.26f << "-2,3";
        // A value that rounds to zero loses its minus sign, so "-0.00" never appears here.
        QTest::newRow("negative rounding to zero") << "C" << 2 << -0.001f << "0.00";
        // From eight integer digits on the text switches to exponent form with seven significant
        // digits, whatever the precision: 12345678 becomes 1.234568E+07, not a number with two
        // decimals.
        QTest::newRow("8 integer digits") << "C" << 2 << 12345678.0f << "1.234568E+07";
        QTest::newRow("8 integer digits hu") << "hu" << 2 << -98765432.0f << "-9,876543E+07";
        // Above 8388608 singles lie 1 apart, so this literal is already 10000000 when it reaches
        // SetValue. That has eight integer digits and takes the exponent form.
        QTest::newRow("rounds up to 8 digits") << "C" << 2 << 9999999.6f << "1.000000E+07";
    }

    void writesValue()
    {
        QFETCH(QString, locale);
        QFETCH(int, precision);
        QFETCH(float, value);
        QFETCH(QString, text);
        QLocale::setDefault(LocaleNamed(locale));
        TFSpinEdit edit;
        edit.SetPrecision(precision);
        edit.SetValue(value);
        // The comparison is with the text, not with the value passed in, because writing rounds:
        // 0.999 is shown as "1.00" and must read back as 1.
        QCOMPARE(edit.text(), text);
        // What is written reads back as the value shown.
        QCOMPARE(edit.Value(), LocaleNamed(locale).toFloat(text));
    }

    void valueThatCannotBeWrittenLeavesText()
    {
        TFSpinEdit edit;
        edit.SetValue(0.5f);
        // The spy starts after the first SetValue, so that change is not in the count below.
        QSignalSpy changes(&edit, &QLineEdit::textChanged);
        edit.SetValue(std::numeric_limits<float>::infinity());
        edit.SetValue(std::numeric_limits<float>::quiet_NaN());
        QCOMPARE(edit.text(), QStringLiteral("0.50"));
        // 3.4e38 plus 1e38 is 4.4e38, past the largest single, and no range is set that could
        // bring it back. The step has to leave both text and signal alone.
        edit.SetIncrement(1e38f);
        edit.setText(QStringLiteral("3.4e38"));
        edit.UpClick(); // the sum overflows to infinity
        QCOMPARE(edit.text(), QStringLiteral("3.4e38"));
        QCOMPARE(changes.count(), 1); // only the setText above
        QCOMPARE(FBeeps, 0);
    }

    void typesKeys_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("editorEnabled");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("beeps");
        QTest::newRow("C point") << "C" << true << ""
                                 << "0.5"
                                 << "0.5" << 0.5f << 0;
        // Only the comma is dropped; the digits around it still go in, so the result is "05",
        // which reads as 5 and not as 0.5.
        QTest::newRow("C comma refused") << "C" << true << ""
                                         << "0,5"
                                         << "05" << 5.0f << 1;
        QTest::newRow("hu comma") << "hu" << true << ""
                                  << "0,5"
                                  << "0,5" << 0.5f << 0;
        QTest::newRow("hu point refused") << "hu" << true << ""
                                          << "0.5"
                                          << "05" << 5.0f << 1;
        QTest::newRow("signs") << "C" << true << ""
                               << "-1.25"
                               << "-1.25" << -1.25f << 0;
        // Typing is checked character by character, not by position, so signs and separator may
        // stand anywhere. The result does not parse and reads as the minimum, which is 0 here.
        QTest::newRow("signs anywhere") << "hu" << true << ""
                                        << "1+-,"
                                        << "1+-," << 0.0f << 0;
        // The letter a, the space and the E are refused, one beep each. The E is refused although
        // the edit itself writes one in exponent form.
        QTest::newRow("letters and space") << "C" << true << ""
                                           << "a1 E"
                                           << "1" << 1.0f << 3;
        QTest::newRow("backspace") << "C" << true << "12"
                                   << "\b"
                                   << "1" << 1.0f << 0;
        QTest::newRow("enter refused") << "C" << true << ""
                                       << "5\r"
                                       << "5" << 5.0f << 1;
        QTest::newRow("disabled digit") << "C" << false << "1.00"
                                        << "5"
                                        << "1.00" << 1.0f << 1;
        QTest::newRow("disabled signs") << "hu" << false << "1,00"
                                        << "+-,"
                                        << "1,00" << 1.0f << 3;
        // With the editor disabled Backspace counts as an edit like a digit: it beeps and deletes
        // nothing.
        QTest::newRow("disabled backspace") << "C" << false << "1.00"
                                            << "\b"
                                            << "1.00" << 1.0f << 1;
        QTest::newRow("disabled enter") << "C" << false << "1.00"
                                        << "\r"
                                        << "1.00" << 1.0f << 1;
    }

    void typesKeys()
    {
        QFETCH(QString, locale);
        QFETCH(bool, editorEnabled);
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(float, value);
        QFETCH(int, beeps);
        QLocale::setDefault(LocaleNamed(locale));
        TFSpinEdit edit;
        edit.SetEditorEnabled(editorEnabled);
        // Disabling the editor stops the user, not the program, so setText still puts the start
        // text in. It leaves the cursor at the end, which is why Backspace turns "12" into "1".
        edit.setText(start);
        // The events are sent straight to the edit, so it needs neither to be shown nor to have
        // the focus.
        TypeKeys(&edit, keys);
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.Value(), value);
        QCOMPARE(FBeeps, beeps);
    }

    void keysWithoutTextPassThrough()
    {
        TFSpinEdit edit;
        edit.SetEditorEnabled(false);
        edit.setText(QStringLiteral("123"));
        // Home and Right only move the cursor, so the whole selection checked below can come from
        // nothing but Ctrl+A.
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClick(&edit, Qt::Key_Right);
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier); // select all: a command
        QCOMPARE(edit.selectedText(), QStringLiteral("123"));
        QCOMPARE(FBeeps, 0);
    }

    void enterIsSwallowed()
    {
        TFSpinEdit edit;
        QSignalSpy returns(&edit, &QLineEdit::returnPressed);
        QTest::keyClick(&edit, Qt::Key_Return);
        // The keypad's Enter is a key code of its own, separate from Return; both must beep, and
        // neither may reach returnPressed.
        QTest::keyClick(&edit, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(returns.count(), 0);
        QCOMPARE(FBeeps, 2);
    }

    void inputMethodTextIsChecked()
    {
        TFSpinEdit edit;
        // Clears the initial "0", which would otherwise stand beside the committed text.
        edit.setText(QString());
        // An input method delivers its text without key presses, so the character rule has to hold
        // on this path too. A refused commit beeps once and an accepted one goes in whole.
        QInputMethodEvent letters;
        letters.setCommitString(QStringLiteral("x"));
        QApplication::sendEvent(&edit, &letters);
        QInputMethodEvent digits;
        digits.setCommitString(QStringLiteral("42"));
        QApplication::sendEvent(&edit, &digits);
        QCOMPARE(edit.text(), QStringLiteral("42"));
        QCOMPARE(FBeeps, 1);
    }

    void stepsWithinRange_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("text");
        QTest::newRow("up at maximum") << "C"
                                       << "1.00" << true << "1.00";
        QTest::newRow("down at minimum") << "C"
                                         << "0.02" << false << "0.02";
        QTest::newRow("hu up at maximum") << "hu"
                                          << "1,00" << true << "1,00";
        QTest::newRow("hu down at minimum") << "hu"
                                            << "0,02" << false << "0,02";
        QTest::newRow("down from maximum") << "C"
                                           << "1.00" << false << "0.99";
        QTest::newRow("up from minimum") << "hu"
                                         << "0,02" << true << "0,03";
        // The step starts from the value as typed and only the result is clamped: 5 - 0.01 = 4.99
        // gives 1.00. Clamping first would give 0.99.
        QTest::newRow("typed above range") << "C"
                                           << "5" << false << "1.00";
        QTest::newRow("typed as typed") << "C"
                                        << "0.5" << true << "0.51";
        // Text that does not parse counts as the minimum, and the step is then added: 0.02 + 0.01
        // = 0.03. The next row gets there the same way, since "0.5" does not parse in Hungarian.
        QTest::newRow("empty reads as minimum") << "C"
                                                << "" << true << "0.03";
        QTest::newRow("wrong separator") << "hu"
                                         << "0.5" << true << "0,03";
    }

    // Each way of stepping: the arrow buttons, the Up and Down keys and the slots.
    void stepsWithinRange()
    {
        QFETCH(QString, locale);
        QFETCH(QString, start);
        QFETCH(bool, up);
        QFETCH(QString, text);
        QLocale::setDefault(LocaleNamed(locale));
        TFSpinEdit edit;
        SetUpAsSizeInput(edit);
        edit.resize(53, 22);
        // The edit is shown so that its arrows are laid out before they are clicked; mouseClick
        // aims at the centre of a button.
        edit.show();
        QToolButton *arrow = up ? edit.Button()->UpButton() : edit.Button()->DownButton();
        const QList<std::function<void()>> steps = {
            [&] { QTest::mouseClick(arrow, Qt::LeftButton); },
            [&] { QTest::keyClick(&edit, up ? Qt::Key_Up : Qt::Key_Down); },
            [&] { up ? edit.UpClick() : edit.DownClick(); },
        };
        // Each way begins again from the start text, with a new spy made after setText, so only
        // the step itself is counted.
        for (const auto &step : steps) {
            edit.setText(start);
            QSignalSpy changes(&edit, &QLineEdit::textChanged);
            step();
            QCOMPARE(edit.text(), text);
            // A step that changes the text signals exactly once, with no state in between; one
            // stopped at a limit does not signal at all.
            QCOMPARE(changes.count(), text == start ? 0 : 1);
        }
        QCOMPARE(FBeeps, 0);
    }

    // A held arrow steps at once, again each time the repeat timer fires
    // (first after RepeatDelay, then every RepeatInterval), and no more once
    // it is let go. The test fires the timer itself: nothing waits for the
    // clock, and no event loop runs to fire it on its own.
    void heldArrowRepeats()
    {
        TFSpinEdit edit;
        edit.resize(53, 22);
        edit.show();
        QTimer *repeat = edit.Button()->RepeatTimer();
        // Invoking the signal by name runs the slots connected to it at once, in this thread. It
        // does not touch the timer's own state, so the checks on isActive() and interval() see
        // only what the button has done.
        const auto fire = [repeat] { QVERIFY(QMetaObject::invokeMethod(repeat, "timeout")); };

        QToolButton *up = edit.Button()->UpButton();
        QTest::mousePress(up, Qt::LeftButton);
        QCOMPARE(edit.text(), QStringLiteral("1.00")); // the press steps at once
        QVERIFY(repeat->isActive());
        QCOMPARE(repeat->interval(), TFSpinButton::RepeatDelay);
        // This first tick makes the second step and also shortens the interval from the delay to
        // the repeat rate.
        fire();
        QCOMPARE(edit.text(), QStringLiteral("2.00"));
        QCOMPARE(repeat->interval(), TFSpinButton::RepeatInterval);
        fire();
        fire();
        QCOMPARE(edit.text(), QStringLiteral("4.00"));

        QTest::mouseRelease(up, Qt::LeftButton);
        QVERIFY(!repeat->isActive());
        // Stopping the timer is not enough; the slot must also ignore a tick when no arrow is
        // held.
        fire(); // a tick that was already on its way when the arrow was let go
        QCOMPARE(edit.text(), QStringLiteral("4.00"));

        QToolButton *down = edit.Button()->DownButton();
        QTest::mousePress(down, Qt::LeftButton);
        QCOMPARE(repeat->interval(), TFSpinButton::RepeatDelay); // the delay again
        fire();
        QTest::mouseRelease(down, Qt::LeftButton);
        // The press takes 4 to 3 and the single tick takes it to 2; the release adds no step.
        QCOMPARE(edit.text(), QStringLiteral("2.00"));
        QCOMPARE(FBeeps, 0);
    }

    void readOnlyOnlyBeeps()
    {
        TFSpinEdit edit;
        SetUpAsSizeInput(edit);
        edit.setText(QStringLiteral("0.5"));
        edit.setReadOnly(true);
        edit.resize(53, 22);
        edit.show();
        QTest::keyClick(&edit, Qt::Key_Up);
        QTest::keyClick(&edit, Qt::Key_Down);
        QTest::mouseClick(edit.Button()->UpButton(), Qt::LeftButton);
        QTest::mouseClick(edit.Button()->DownButton(), Qt::LeftButton);
        // Had any of the four attempts got as far as writing a value, the text would have been
        // formatted as "0.50" even without a step.
        QCOMPARE(edit.text(), QStringLiteral("0.5"));
        QCOMPARE(FBeeps, 4);
    }

    void editorDisabledStillSteps()
    {
        TFSpinEdit edit;
        SetUpAsSizeInput(edit);
        // A disabled editor blocks typing only, so the Down key still steps from 1.00 to 0.99
        // without a beep; a read-only edit refuses the step too.
        edit.SetEditorEnabled(false);
        QTest::keyClick(&edit, Qt::Key_Down);
        QCOMPARE(edit.text(), QStringLiteral("0.99"));
        QCOMPARE(FBeeps, 0);
    }

    void pasteAndCutBlocked_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("editorEnabled");
        // True when either setting forbids editing: read-only, or the editor disabled.
        QTest::addColumn<bool>("blocked");
        QTest::newRow("editable") << false << true << false;
        QTest::newRow("read-only") << true << true << true;
        QTest::newRow("editor disabled") << false << false << true;
    }

    // Every route: the Paste and Cut key sequences, the context menu and drops.
    void pasteAndCutBlocked()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, editorEnabled);
        QFETCH(bool, blocked);
        Window window;
        TFSpinEdit &edit = *window.edit;
        edit.setReadOnly(readOnly);
        edit.SetEditorEnabled(editorEnabled);
        const QString start = QStringLiteral("0.25");
        const QString pasted = QStringLiteral("7");

        // Every key and menu route starts with all of "0.25" selected and "7" on the clipboard, so
        // a paste that works leaves "7" and a cut that works leaves nothing.
        const auto selectAllAndClip = [&] {
            edit.setText(start);
            edit.selectAll();
            QApplication::clipboard()->setText(pasted);
        };
        const auto expect = [&](const QString &done) { return blocked ? start : done; };

        selectAllAndClip();
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit.text(), expect(pasted));

        selectAllAndClip();
        QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(edit.text(), expect(pasted));

        selectAllAndClip();
        QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(edit.text(), expect(QString()));
        // expect(pasted) equals the start text only when editing is blocked. Then the clipboard
        // must still hold "7"; otherwise the cut has put "0.25" there.
        QCOMPARE(QApplication::clipboard()->text(), expect(pasted) == start ? pasted : start);

        selectAllAndClip();
        QTest::keyClick(&edit, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(edit.text(), expect(QString()));

        // The context menu offers cut and paste only where they would work.
        selectAllAndClip();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    edit.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&edit, &menuEvent);
        // The menu stays open while the test goes on, and is found as the active popup.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // These are the object names QLineEdit gives its standard actions, so the lookup does not
        // depend on the translated menu text.
        for (const char *name : {"edit-cut", "edit-paste"}) {
            // A read-only edit does not offer them at all.
            QAction *action = menu->findChild<QAction *>(QLatin1String(name));
            QCOMPARE(action != nullptr, !readOnly);
            if (action)
                QCOMPARE(action->isEnabled(), !blocked);
        }
        // trigger() on a disabled action does nothing, so this line is also right for the disabled
        // editor, and a read-only edit has no such action to find.
        if (QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste")))
            paste->trigger();
        menu->close();
        QCOMPARE(edit.text(), expect(pasted));

        // Drops are refused on entry and ignored if they come anyway.
        edit.setText(start);
        QMimeData mime;
        mime.setText(pasted);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &enter);
        QCOMPARE(enter.isAccepted(), !blocked);
        // The drop is sent even when the entry was refused, since the drop handler must hold the
        // rule on its own.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &drop);
        // Where in the text the drop lands is left open, so look only for the "7", a digit that
        // "0.25" does not contain.
        QVERIFY(edit.text().contains(pasted) != blocked);
        QCOMPARE(FBeeps, 0);
    }

    void maxLengthLimitsOnlyTheUser()
    {
        TFSpinEdit edit;
        SetUpAsSizeInput(edit);
        edit.setMaxLength(3); // QLineEdit's name: must not cut "1.00"
        QCOMPARE(edit.MaxLength(), 3);
        QCOMPARE(edit.text(), QStringLiteral("1.00"));
        // A value written by the program may be longer than MaxLength: four characters here
        // against a limit of three.
        edit.SetValue(0.5f);
        QCOMPARE(edit.text(), QStringLiteral("0.50"));

        TypeKeys(&edit, QStringLiteral("9")); // full: nothing, silently
        QCOMPARE(edit.text(), QStringLiteral("0.50"));
        edit.selectAll();
        TypeKeys(&edit, QStringLiteral("0.75"));
        // The first key replaces the selection, then "0.7" fills the three places and the 5 is
        // dropped without a beep.
        QCOMPARE(edit.text(), QStringLiteral("0.7"));
        TypeKeys(&edit, QStringLiteral("\b\b"));
        QCOMPARE(edit.text(), QStringLiteral("0"));

        edit.selectAll();
        QApplication::clipboard()->setText(QStringLiteral("0.125"));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        // A paste that is too long is not refused as a whole; as many characters as fit go in.
        QCOMPARE(edit.text(), QStringLiteral("0.1"));
        QCOMPARE(FBeeps, 0);
    }

    void dropIsPasted_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("text");
        QTest::newRow("longer than MaxLength") << "" << 3 << "0.125"
                                               << "0.1";
        // One character of three is taken, so only the first two of "0.125" go in: "9" followed by
        // "0.".
        QTest::newRow("cut to the room left") << "9" << 3 << "0.125"
                                              << "90.";
        QTest::newRow("no room") << "0.5" << 3 << "7"
                                 << "0.5";
        // A MaxLength of 0 means no limit.
        QTest::newRow("refused by typing") << "" << 0 << "1a b"
                                           << "1a b";
        QTest::newRow("refused by typing, cut") << "" << 3 << "x1yz"
                                                << "x1y";
    }

    // Text dropped onto the edit follows the rules of a paste: not the
    // character rule of typing, but MaxLength. Paste and drop of the same
    // text at the end of the same start give the same text.
    void dropIsPasted()
    {
        QFETCH(QString, start);
        QFETCH(int, maxLength);
        QFETCH(QString, dropped);
        QFETCH(QString, text);
        TFSpinEdit edit;
        edit.SetMaxLength(maxLength);
        edit.resize(120, 22);
        edit.show();

        edit.setText(start);
        edit.end(false);
        QApplication::clipboard()->setText(dropped);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit.text(), text);

        // Starting over from the same text keeps the pasted characters out of the drop's result.
        edit.setText(start);
        QMimeData mime;
        mime.setText(dropped);
        // Halfway across 120 pixels lies to the right of these short texts and to the left of the
        // arrows, so the drop goes to the end of the text, where the paste went.
        const QPointF pastTheText(edit.width() / 2, edit.height() / 2);
        QDragEnterEvent enter(pastTheText.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&edit, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(pastTheText, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &drop);
        QCOMPARE(edit.text(), text);
        // A drop that adds nothing is not accepted, as in the row with no room left.
        QCOMPARE(drop.isAccepted(), text != start);
        QCOMPARE(FBeeps, 0);
    }

    void leavingClampsOnlyOutOfRange_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("above") << "C"
                               << "5"
                               << "1.00";
        QTest::newRow("above hu") << "hu"
                                  << "5"
                                  << "1,00";
        QTest::newRow("below") << "hu"
                               << "-1"
                               << "0,02";
        // The text parses as 0.5, which is inside the range, so leaving does not even reformat it
        // to "0.50".
        QTest::newRow("inside stays as typed") << "C"
                                               << ".5"
                                               << ".5";
        // Value() would give the minimum for this text, but leaving must not write that over what
        // the user typed.
        QTest::newRow("not a number stays") << "C"
                                            << "+-"
                                            << "+-";
        QTest::newRow("empty stays") << "C"
                                     << "\b"
                                     << "";
    }

    void leavingClampsOnlyOutOfRange()
    {
        QFETCH(QString, locale);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QLocale::setDefault(LocaleNamed(locale));
        Window window;
        SetUpAsSizeInput(*window.edit);
        // The focus goes to the other edit first, so that the next line is a real entry by Tab;
        // setting the focus on a widget that already has it would select nothing.
        window.other->setFocus(Qt::TabFocusReason);
        window.edit->setFocus(Qt::TabFocusReason); // selects all: typing replaces it
        TypeKeys(window.edit, keys);
        window.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(window.edit->text(), text);
    }

    void entrySelectsAllButNotByLeftClick()
    {
        Window window;
        TFSpinEdit &edit = *window.edit;
        edit.SetValue(0.5f);

        window.other->setFocus(Qt::TabFocusReason);
        edit.setFocus(Qt::TabFocusReason);
        QCOMPARE(edit.selectedText(), edit.text());

        window.other->setFocus(Qt::TabFocusReason);
        edit.setFocus(Qt::OtherFocusReason);
        QCOMPARE(edit.selectedText(), edit.text());

        window.other->setFocus(Qt::TabFocusReason);
        // Four pixels from the left edge is in the text, well clear of the arrows. The click
        // should place the cursor and leave nothing selected.
        QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit.height() / 2));
        QVERIFY(edit.hasFocus());
        QVERIFY(!edit.hasSelectedText());

        // A click on an arrow steps and hands the focus to the edit.
        window.other->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(edit.Button()->UpButton(), Qt::LeftButton);
        QVERIFY(edit.hasFocus());
        // No range or increment was set in this test, so the arrow adds the default 1 to 0.50.
        QCOMPARE(edit.text(), QStringLiteral("1.50"));
    }

    void changeSignalForTypedAndSetValues()
    {
        TFSpinEdit edit;
        SetUpAsSizeInput(edit);
        QSignalSpy changes(&edit, &QLineEdit::textChanged);
        edit.SetValue(1.0f); // same text: no change
        edit.SetValue(7.0f); // clamps to the same text
        QCOMPARE(changes.count(), 0);
        edit.SetValue(0.5f);
        QCOMPARE(changes.count(), 1);
        edit.selectAll();
        TypeKeys(&edit, QStringLiteral("0.x3"));
        // One change from SetValue and three from the keys: "0" replaces the selection, then come
        // "0." and "0.3".
        QCOMPARE(changes.count(), 4); // three typed characters; the refused one changes nothing
        QCOMPARE(changes.last().at(0).toString(), QStringLiteral("0.3"));
    }

    void minimumHeight_data()
    {
        QTest::addColumn<int>("controlPixels");
        QTest::addColumn<int>("applicationPixels");
        QTest::addColumn<int>("controlHeight"); // the fonts' heights, DejaVu Sans
        QTest::addColumn<int>("applicationHeight");
        QTest::addColumn<int>("minHeight");
        // 35 + 19 div 4 + 4 borders + 2 = 45: the application's font is the smaller.
        QTest::newRow("control font larger") << 30 << 16 << 35 << 19 << 45;
        // 14 + 14 div 4 + 4 + 2 = 23: the control's own font is the smaller.
        QTest::newRow("control font smaller") << 12 << 20 << 14 << 24 << 23;
        // 24 + 24 div 4 + 4 + 2 = 36.
        QTest::newRow("same font") << 20 << 20 << 24 << 24 << 36;
    }

    // Heights worked out by hand from the font heights, which the first
    // checks pin down (tools/deps.sh installs the font).
    void minimumHeight()
    {
        QFETCH(int, controlPixels);
        QFETCH(int, applicationPixels);
        QFETCH(int, controlHeight);
        QFETCH(int, applicationHeight);
        QFETCH(int, minHeight);
        const QFont applicationFont = QApplication::font();
        // The guard puts the application's font back even when one of the checks below fails and
        // returns early; later tests use that font too.
        const auto restore = qScopeGuard([&] { QApplication::setFont(applicationFont); });
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(applicationPixels);
        QApplication::setFont(font);
        TFSpinEdit edit;
        font.setPixelSize(controlPixels);
        // Setting the edit's own font keeps it apart from the application's font, so that the two
        // heights in the formula can differ.
        edit.setFont(font);
        // Were the font not installed, Qt would substitute another. These two checks then fail
        // first and point to the font rather than to MinHeight().
        QCOMPARE(QFontMetrics(edit.font()).height(), controlHeight);
        QCOMPARE(QFontMetrics(QApplication::font()).height(), applicationHeight);
        QCOMPARE(edit.MinHeight(), minHeight);
    }

    void keepsMinimumHeight()
    {
        TFSpinEdit edit;
        QVERIFY(edit.minimumSizeHint().height() >= edit.MinHeight());
        QVERIFY(edit.sizeHint().height() >= edit.MinHeight());

        edit.show();
        // A height below the minimum is raised to it, while the 40 asked for next is large enough
        // and is kept.
        edit.resize(53, 10);
        QCOMPARE(edit.height(), edit.MinHeight());
        edit.resize(53, 40);
        QCOMPARE(edit.height(), 40);

        QFont large = edit.font();
        large.setPixelSize(30);
        edit.setFont(large);
        QVERIFY(edit.MinHeight() > 40);
        // The edit grows as soon as the larger font lifts the minimum above its height, without
        // another resize.
        QCOMPARE(edit.height(), edit.MinHeight());
    }

    void arrowsSitAtRightEdgeBesideText()
    {
        TFSpinEdit edit;
        edit.resize(53, 22);
        edit.show();
        const QRect arrows = edit.Button()->geometry();
        QCOMPARE(arrows.width(), TFSpinButton::DefaultWidth);
        QVERIFY(arrows.right() < edit.width());
        // QRect::right() is the last column inside the rectangle, so at a width of 53 the arrows
        // must end in column 50, 51 or 52. That leaves up to two columns for a border.
        QVERIFY(arrows.right() >= edit.width() - 3);
        QVERIFY(arrows.height() >= edit.height() - 4);
        // The margin keeps the text from running under the arrows, which lie inside the edit.
        QVERIFY(edit.textMargins().right() >= TFSpinButton::DefaultWidth);
        const QRect up = edit.Button()->UpButton()->geometry();
        const QRect down = edit.Button()->DownButton()->geometry();
        QVERIFY(up.bottom() < down.top());
        // Together with the check above this means that the arrows share the full height without
        // overlapping.
        QCOMPARE(up.height() + down.height(), arrows.height());
    }
};

// QTEST_MAIN creates the QApplication before any test runs. The moc output is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestFSpin)
#include "tst_fspin.moc"
