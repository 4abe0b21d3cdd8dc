// The board's picture in the states a user reaches, compared pixel for pixel
// with pictures recorded from the program. Set MASU_RECORD_PICTURES=1 to write
// the pictures anew (the test then skips).
#include <QApplication>
#include <QDir>
#include <QImage>
#include <functional>

#include "support/boards.h"
#include "window_fixture.h"

namespace {

struct State {
    std::string name;
    std::function<void(class ReferencePictureTest&)> reach;
};

void PrintTo(const State& s, std::ostream* os) { *os << s.name; }

class ReferencePictureTest : public WindowTest, public testing::WithParamInterface<State> {
public:
    void Show(const puzzle::Board& board) {
        form->Board = board;
        form->DrawBoard();
    }
    void Execute() { Click("btnExecute"); }
    // Focus on the board by Tab from クリア, the cursor moved there by the arrows.
    void CursorTo(puzzle::Cell cell) {
        Activate();
        Button("btnClear")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(Image()->hasFocus());
        QTest::keyClick(Image(), Qt::Key_Home);
        for (int y = 0; y < cell.y; ++y) QTest::keyClick(Image(), Qt::Key_Down);
        for (int x = 0; x < cell.x; ++x) QTest::keyClick(Image(), Qt::Key_Right);
    }
};

QString PicturePath(const std::string& state, qreal ratio) {
    return QStringLiteral(MASU_PICTURES_DIR "/%1@%2x.png").arg(QString::fromStdString(state)).arg(ratio);
}

TEST_P(ReferencePictureTest, IsThePictureRecorded) {
    GetParam().reach(*this);
    if (HasFatalFailure()) return;
    const QImage shown = Shown();
    const QString path = PicturePath(GetParam().name, Image()->devicePixelRatioF());
    if (qEnvironmentVariableIntValue("MASU_RECORD_PICTURES") == 1) {
        QDir().mkpath(QStringLiteral(MASU_PICTURES_DIR));
        ASSERT_TRUE(shown.save(path, "PNG"));
        GTEST_SKIP() << "recorded " << path.toStdString();
    }
    const QImage recorded(path);
    ASSERT_FALSE(recorded.isNull()) << "no picture at " << path.toStdString();
    const QImage expected = recorded.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), expected.size());
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y) && wrong++ < 5)
                ADD_FAILURE() << "device pixel " << x << "," << y << " is " << std::hex << shown.pixel(x, y)
                              << ", recorded " << expected.pixel(x, y);
    EXPECT_EQ(wrong, 0) << "pixels differ from " << path.toStdString();
}

std::vector<State> States() {
    std::vector<State> states{{"empty", [](ReferencePictureTest&) {}}};
    for (int n = 1; n <= 8; ++n) {
        states.push_back(
            {"example" + std::to_string(n), [n](ReferencePictureTest& t) { t.Show(boards::Example(n)); }});
        states.push_back({"example" + std::to_string(n) + "_solved", [n](ReferencePictureTest& t) {
                              t.Show(boards::Example(n));
                              t.Execute();
                          }});
    }
    // Entered by hand: the top three rows of example 1's solution.
    states.push_back(
        {"partly_entered", [](ReferencePictureTest& t) {
             t.Show(boards::FromRows({"162859437", "843762195", "579341286", "000000000", "000000000",
                                      "000000000", "000000000", "000000000", "000000000"}));
         }});
    // A board the singles leave partly filled.
    states.push_back({"partly_solved", [](ReferencePictureTest& t) {
                          boards::Random random(7);
                          t.Show(boards::RepeatFreeFill(random, 30));
                          t.Execute();
                      }});
    for (const auto& [name, cell] :
         std::vector<std::pair<std::string, puzzle::Cell>>{{"cursor_top_left", {0, 0}},
                                                           {"cursor_top", {4, 0}},
                                                           {"cursor_top_right", {8, 0}},
                                                           {"cursor_left", {0, 4}},
                                                           {"cursor_centre", {4, 4}},
                                                           {"cursor_right", {8, 4}},
                                                           {"cursor_bottom_left", {0, 8}},
                                                           {"cursor_bottom", {4, 8}},
                                                           {"cursor_bottom_right", {8, 8}}}) {
        states.push_back({name, [cell](ReferencePictureTest& t) {
                              t.Show(boards::Example(1));
                              t.CursorTo(cell);
                          }});
    }
    return states;
}

INSTANTIATE_TEST_SUITE_P(States, ReferencePictureTest, testing::ValuesIn(States()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
