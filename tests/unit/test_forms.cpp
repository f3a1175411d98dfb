/*
 * Checks that the screen reports 15 twips per horizontal pixel, the scale at which 1515 twips make
 * 101 pixels.
 */
#include "forms/Arith.h"
#include "forms/Color.h"
#include "forms/ControlArray.h"
#include "forms/Error.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/Screen.h"
#include "forms/StepOver.h"

#include <QtTest>

class TestForms : public QObject {
    Q_OBJECT
private slots:
    void placeholder() { QCOMPARE(forms::Screen::TwipsPerPixelX(), 15.0f); }
};

QTEST_MAIN(TestForms)
#include "test_forms.moc"
