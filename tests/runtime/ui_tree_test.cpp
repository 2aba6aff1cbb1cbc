/*
 * Drives the runtime's tree view by its flat indexes and compares the answers with the Qt widget
 * behind it. An index is an item's position in depth-first order, so an item's first child is at
 * its index plus one, and adding or deleting shifts whatever follows. The fixture loads a window
 * with one tree and records its events; tests either call the runtime or act on the widget as a
 * user would. Large trees are also held to time limits, which guards against index upkeep that
 * grows too costly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <chrono>
#include <string>
#include <vector>

#include "runtime/ui/events.h"
#include "runtime/ui/pictures.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"
#include "testsupport/png_bytes.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

using rt::ui::ControlKind;
using rt::ui::ControlRef;
using rt::ui::Event;
using rt::ui::EventArgs;
using testsupport::click;
using testsupport::mouse;
using testsupport::solidPng;

constexpr int kWindow = 9311;
constexpr int kTree = 1;
const ControlRef kRef{kWindow, kTree};

rt::ui::WindowDef treeWindow() {
    return testsupport::windowDef(
        kWindow, "tree_test", "tree test", {0, 0, 400, 500},
        {{kTree, "tree_test_tree", ControlKind::TreeView, 0, {0, 0, 380, 480}, {}}});
}

QTreeWidget* treeWidget() {
    return testsupport::widgetNamed<QTreeWidget>("tree_test_tree");
}

// The widget's own tree order, independent of the runtime's index bookkeeping.
std::vector<QTreeWidgetItem*> widgetOrder() {
    std::vector<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(treeWidget()); *it; ++it)
        items.push_back(*it);
    return items;
}

// Reads the texts through the runtime's indexes. Comparing them with widgetTexts() reveals an
// index that no longer points at the item the widget shows in that place.
std::vector<std::string> runtimeTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < rt::ui::treeCount(kRef); ++i)
        texts.push_back(rt::ui::treeText(kRef, i));
    return texts;
}

std::vector<std::string> widgetTexts() {
    std::vector<std::string> texts;
    for (QTreeWidgetItem* item : widgetOrder())
        texts.push_back(item->text(0).toStdString());
    return texts;
}

// The test pictures are one solid colour, so the middle pixel of a 16 by 16 rendering is enough to
// tell which picture was used.
QColor centre(const QIcon& icon, QIcon::Mode mode) {
    return icon.pixmap(QSize(16, 16), mode).toImage().pixelColor(8, 8);
}

class UiTree : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(window.loaded());
        for (Event event :
             {Event::ItemChosen, Event::MousePressed, Event::DoubleClicked, Event::RightClicked}) {
            // Expanding is not among the recorded events, because the tests that need it bind
            // handlers of their own that change the tree.
            rt::ui::bind(kWindow, kTree, event,
                         [this](EventArgs& args) { events.push_back(args); });
        }
        rt::ui::processEvents();
        ASSERT_NE(treeWidget(), nullptr);
    }

    // Category trees: each category gets one placeholder child (value 0) until it is opened;
    // opening replaces the placeholder by the real children, each with its own placeholder.
    void bindPlaceholderLoader(int childrenPerItem) {
        rt::ui::bind(kWindow, kTree, Event::Expanding, [this, childrenPerItem](EventArgs& args) {
            // Index and state are noted before the tree is touched, so they show what the runtime
            // reported at the moment of the event.
            expandingSeen.push_back(args.index);
            stateDuringExpanding.push_back(rt::ui::treeState(kRef, args.index));
            const int index = args.index;
            const std::int32_t value = rt::ui::treeValue(kRef, index);
            // The first child sits right behind its parent, so deleting index + 1 until no child
            // is left empties the item. The item's own index does not move meanwhile, because only
            // later positions change.
            while (rt::ui::treeHasChild(kRef, index))
                rt::ui::treeDelete(kRef, index + 1);
            for (int i = 1; i <= childrenPerItem; ++i) {
                // Values grow by one digit per level: item 1 gets 11 and 12, and item 12 gets 121
                // and 122. The returned index is used at once for the placeholder, before another
                // add.
                int child = rt::ui::treeAdd(kRef, index, "child " + std::to_string(value * 10 + i),
                                            0, 1, value * 10 + i);
                rt::ui::treeAdd(kRef, child, "placeholder", -1, -1, 0);
            }
        });
    }

    void addCategory(const std::string& text, std::int32_t value) {
        int index = rt::ui::treeAdd(kRef, -1, text, 0, 1, value);
        rt::ui::treeAdd(kRef, index, "placeholder", -1, -1, 0);
    }

    std::vector<EventArgs> events;
    std::vector<int> expandingSeen;
    std::vector<int> stateDuringExpanding;
    // Declared last and therefore destroyed first. The bound handlers write into the vectors above
    // through this, so those have to outlive the window.
    testsupport::LoadedWindow window{treeWindow()};
};

TEST_F(UiTree, IndexesFollowTreeOrderThroughAddsAndDeletes) {
    // Adding under an earlier item moves every later index.
    EXPECT_EQ(rt::ui::treeAdd(kRef, -1, "A", 0, 1, 1), 0);
    EXPECT_EQ(rt::ui::treeAdd(kRef, -1, "B", 0, 1, 2), 1);
    EXPECT_EQ(rt::ui::treeAdd(kRef, 0, "A1", 2, 3, 11), 1);
    EXPECT_EQ(rt::ui::treeAdd(kRef, 0, "A2", 2, 3, 12), 2);
    // The tree is now A, A1, A2, A21, B, which puts B at 4 and its first child at 5. A11, added
    // under A1 afterwards, takes index 2 and pushes A2 and all behind it back by one.
    EXPECT_EQ(rt::ui::treeAdd(kRef, 2, "A21", 4, 5, 121), 3);
    EXPECT_EQ(rt::ui::treeAdd(kRef, rt::ui::treeFindValue(kRef, 2), "B1", 2, 3, 21), 5);
    EXPECT_EQ(rt::ui::treeAdd(kRef, 1, "A11", 4, 5, 111), 2);
    // A parent index that does not exist gives -1 and adds nothing, as the count of 7 below
    // confirms.
    EXPECT_EQ(rt::ui::treeAdd(kRef, 99, "nowhere"), -1);

    // The expected rows stand in index order. Depth counts from 1 at the top level, and a top
    // item's parent is -1.
    const struct {
        const char* text;
        std::int32_t value;
        int depth;
        bool hasChild;
        int parent;
        int image;
        int selectedImage;
    } expected[] = {
        {"A", 1, 1, true, -1, 0, 1},     {"A1", 11, 2, true, 0, 2, 3},
        {"A11", 111, 3, false, 1, 4, 5}, {"A2", 12, 2, true, 0, 2, 3},
        {"A21", 121, 3, false, 3, 4, 5}, {"B", 2, 1, true, -1, 0, 1},
        {"B1", 21, 2, false, 5, 2, 3},
    };
    ASSERT_EQ(rt::ui::treeCount(kRef), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rt::ui::treeText(kRef, i), expected[i].text);
        EXPECT_EQ(rt::ui::treeValue(kRef, i), expected[i].value);
        EXPECT_EQ(rt::ui::treeDepth(kRef, i), expected[i].depth);
        EXPECT_EQ(rt::ui::treeHasChild(kRef, i), expected[i].hasChild);
        EXPECT_EQ(rt::ui::treeParent(kRef, i), expected[i].parent);
        EXPECT_EQ(rt::ui::treeImage(kRef, i), expected[i].image);
        EXPECT_EQ(rt::ui::treeSelectedImage(kRef, i), expected[i].selectedImage);
        EXPECT_EQ(rt::ui::treeFindValue(kRef, expected[i].value), i);
    }
    EXPECT_EQ(runtimeTexts(), widgetTexts());

    // Deleting A1 takes A11 along; B and B1 move up by two.
    rt::ui::treeDelete(kRef, 1);
    EXPECT_EQ(runtimeTexts(), (std::vector<std::string>{"A", "A2", "A21", "B", "B1"}));
    EXPECT_EQ(runtimeTexts(), widgetTexts());
    EXPECT_EQ(rt::ui::treeFindValue(kRef, 111), -1);
    // The order is now A, A2, A21, B, B1, so B1 at 4 has to name B at 3 as its parent.
    EXPECT_EQ(rt::ui::treeParent(kRef, 4), 3);
    // Then a whole top item with its subtree, and an index that does not exist.
    rt::ui::treeDelete(kRef, 0);
    // Two items are left at this point, so index 7 is out of range and the call must change
    // nothing.
    rt::ui::treeDelete(kRef, 7);
    EXPECT_EQ(runtimeTexts(), (std::vector<std::string>{"B", "B1"}));
    EXPECT_EQ(rt::ui::treeAdd(kRef, 0, "B2", 0, 0, 22), 2);
    rt::ui::treeSetText(kRef, 1, "B1 renamed");
    EXPECT_EQ(runtimeTexts(), (std::vector<std::string>{"B", "B1 renamed", "B2"}));
    EXPECT_EQ(runtimeTexts(), widgetTexts());

    rt::ui::treeClear(kRef);
    EXPECT_EQ(rt::ui::treeCount(kRef), 0);
    EXPECT_EQ(widgetOrder().size(), 0u);
    // Clearing also drops the current item, and numbering starts again at 0.
    EXPECT_EQ(rt::ui::treeCurrent(kRef), -1);
    EXPECT_EQ(rt::ui::treeAdd(kRef, -1, "again"), 0);
}

TEST_F(UiTree, ExpandRaisesExpandingWhileCollapsedAndShowsTheRealChildren) {
    bindPlaceholderLoader(2);
    addCategory("cat 1", 1);
    addCategory("cat 2", 2);

    // The handler runs inside this call. Once it returns, the placeholder is gone and the item is
    // open with its real children: cat 1 is 0, child 11 is 1, child 12 is 3, and cat 2 has moved
    // from 2 to 5.
    rt::ui::treeExpand(kRef, 0);
    EXPECT_EQ(expandingSeen, std::vector<int>{0});
    EXPECT_EQ(stateDuringExpanding, std::vector<int>{0});
    EXPECT_EQ(rt::ui::treeState(kRef, 0), 1);
    EXPECT_TRUE(treeWidget()->topLevelItem(0)->isExpanded());
    EXPECT_EQ(runtimeTexts(),
              (std::vector<std::string>{"cat 1", "child 11", "placeholder", "child 12",
                                        "placeholder", "cat 2", "placeholder"}));
    EXPECT_EQ(runtimeTexts(), widgetTexts());
    EXPECT_EQ(rt::ui::treeParent(kRef, 3), 0);
    EXPECT_EQ(rt::ui::treeFindValue(kRef, 2), 5);

    // An expanded item raises nothing; a nested one loads below its own index.
    rt::ui::treeExpand(kRef, 0);
    EXPECT_EQ(expandingSeen.size(), 1u);
    // Index 3 is child 12. Its one placeholder gives way to two children with a placeholder each,
    // a gain of three items, so cat 2 moves from 5 to 8.
    rt::ui::treeExpand(kRef, 3);
    EXPECT_EQ(expandingSeen, (std::vector<int>{0, 3}));
    EXPECT_EQ(rt::ui::treeState(kRef, 3), 1);
    EXPECT_EQ(rt::ui::treeText(kRef, 4), "child 121");
    EXPECT_EQ(rt::ui::treeDepth(kRef, 4), 3);
    EXPECT_EQ(rt::ui::treeFindValue(kRef, 2), 8);
    EXPECT_EQ(runtimeTexts(), widgetTexts());

    // Collapsing raises no Expanding, so the count of seen events stays at two.
    rt::ui::treeCollapse(kRef, 0);
    EXPECT_EQ(rt::ui::treeState(kRef, 0), 0);
    EXPECT_EQ(expandingSeen.size(), 2u);
}

// The runtime has to look at the tree again after the handler returns. An item left without
// children stays collapsed, a cancelled one keeps its placeholder, and an item that the handler
// deleted must not be used any more.
TEST_F(UiTree, ExpandingHandlerMayEmptyTheItemOrRefuse) {
    addCategory("empty", 1);
    addCategory("refused", 2);
    rt::ui::bind(kWindow, kTree, Event::Expanding, [](EventArgs& args) {
        if (rt::ui::treeValue(kRef, args.index) == 2) {
            args.cancel = true;
            return;
        }
        while (rt::ui::treeHasChild(kRef, args.index))
            rt::ui::treeDelete(kRef, args.index + 1);
    });
    rt::ui::treeExpand(kRef, 0);
    EXPECT_FALSE(rt::ui::treeHasChild(kRef, 0));
    EXPECT_EQ(rt::ui::treeState(kRef, 0), 0);
    rt::ui::treeExpand(kRef, 1);
    EXPECT_EQ(rt::ui::treeState(kRef, 1), 0);
    EXPECT_EQ(runtimeTexts(), (std::vector<std::string>{"empty", "refused", "placeholder"}));

    // A handler that deletes the expanding item itself.
    rt::ui::bind(kWindow, kTree, Event::Expanding,
                 [](EventArgs& args) { rt::ui::treeDelete(kRef, args.index); });
    // Deleting "refused" at index 1 takes its placeholder along, so "empty" is all that remains.
    rt::ui::treeExpand(kRef, 1);
    EXPECT_EQ(runtimeTexts(), std::vector<std::string>{"empty"});
    EXPECT_EQ(runtimeTexts(), widgetTexts());
}

TEST_F(UiTree, UserExpansionRaisesExpandingFirst) {
    bindPlaceholderLoader(3);
    addCategory("cat 1", 1);
    addCategory("cat 2", 2);
    QTreeWidget* tree = treeWidget();
    tree->show();
    // The widget has to be shown and its events handled before row positions can be used for
    // clicking.
    rt::ui::processEvents();

    // A click on the expander of the second category.
    QRect row = tree->visualItemRect(tree->topLevelItem(1));
    ASSERT_TRUE(row.isValid());
    // An item's rectangle starts to the right of its expander, so half an indentation to the left
    // of it hits the expander. The second category has index 2, because the first one's
    // placeholder takes index 1.
    click(tree->viewport(), QPoint(row.left() - tree->indentation() / 2, row.center().y()));
    EXPECT_EQ(expandingSeen, std::vector<int>{2});
    EXPECT_EQ(stateDuringExpanding, std::vector<int>{0});
    EXPECT_EQ(rt::ui::treeState(kRef, 2), 1);
    EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
    EXPECT_EQ(rt::ui::treeText(kRef, 3), "child 21");
    // Two categories, the placeholder of the unopened first one, and three children with a
    // placeholder each make 9.
    EXPECT_EQ(rt::ui::treeCount(kRef), 2 + 1 + 3 * 2);

    // The widget's own expansion, as its keyboard and double click handling does it.
    tree->expandItem(tree->topLevelItem(0));
    EXPECT_EQ(expandingSeen, (std::vector<int>{2, 0}));
    EXPECT_EQ(stateDuringExpanding, (std::vector<int>{0, 0}));
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "child 11");
    EXPECT_EQ(runtimeTexts(), widgetTexts());
    // No expansion ever showed a placeholder of an opened item.
    for (int i = 0; i < rt::ui::treeCount(kRef); ++i) {
        // An expanded item's first child is at i + 1, and value 0 marks a placeholder, so a 0
        // there would mean the item opened without loading.
        if (rt::ui::treeState(kRef, i) == 1) {
            EXPECT_NE(rt::ui::treeValue(kRef, i + 1), 0);
        }
    }
}

TEST_F(UiTree, OnlyTheUsersChoiceRaisesItemChosen) {
    for (int i = 0; i < 5; ++i)
        rt::ui::treeAdd(kRef, -1, "item " + std::to_string(i), 0, 1, i);
    EXPECT_EQ(rt::ui::treeCurrent(kRef), -1);
    rt::ui::treeSetCurrent(kRef, 3);
    EXPECT_EQ(rt::ui::treeCurrent(kRef), 3);
    // An index out of range leaves the current item as it was, unlike -1, which clears it at the
    // end of this test.
    rt::ui::treeSetCurrent(kRef, 42);
    EXPECT_EQ(rt::ui::treeCurrent(kRef), 3);
    // This deletes the current item itself. The widget may move to another one, but that is not
    // the user's choice, so no event may be recorded.
    rt::ui::treeDelete(kRef, 3);
    EXPECT_TRUE(events.empty());

    QTreeWidget* tree = treeWidget();
    tree->show();
    rt::ui::processEvents();
    QRect row = tree->visualItemRect(tree->topLevelItem(1));
    click(tree->viewport(), row.center());
    // The press is reported before the choice, so a handler for the press runs ahead of the one
    // for the chosen item.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, Event::MousePressed);
    EXPECT_EQ(events[0].button, 1);
    EXPECT_EQ(events[0].index, 1);
    // The click was sent to the viewport, but the event gives its position relative to the whole
    // tree widget, so the point has to be mapped before comparing.
    QPoint inWidget = tree->viewport()->mapTo(tree, row.center());
    EXPECT_EQ(events[0].x, inWidget.x());
    EXPECT_EQ(events[0].y, inWidget.y());
    EXPECT_EQ(events[1].event, Event::ItemChosen);
    EXPECT_EQ(events[1].index, 1);
    EXPECT_EQ(rt::ui::treeCurrent(kRef), 1);

    events.clear();
    // The earlier click left item 1 current, so the Down key moves to 2. A key raises the choice
    // without any mouse event.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(tree, &down);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, Event::ItemChosen);
    EXPECT_EQ(events[0].index, 2);

    events.clear();
    // The first event is what counts here; others may follow, because the double click lands on
    // row 1 while row 2 is current.
    mouse(tree->viewport(), QEvent::MouseButtonDblClick, row.center(), Qt::LeftButton);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].event, Event::DoubleClicked);
    EXPECT_EQ(events[0].index, 1);

    rt::ui::treeSetCurrent(kRef, -1);
    EXPECT_EQ(rt::ui::treeCurrent(kRef), -1);
}

TEST_F(UiTree, ItemsShowTheGroupsPicturesAndTheSelectedOneWhenCurrent) {
    // Picture numbers set before any group exists have to be kept and take effect when the group
    // arrives: 0 and 1 become red and green.
    rt::ui::treeAdd(kRef, -1, "before the group", 0, 1, 1);
    rt::ui::treeSetPictureGroup(
        kRef, rt::ui::makePictureGroup({solidPng(Qt::red), solidPng(Qt::green), solidPng(Qt::blue)},
                                       16, 16));
    rt::ui::treeAdd(kRef, -1, "after the group", 2, 1, 2);
    // The group holds three pictures, so 7 and 8 point outside it and the item must end up without
    // an icon.
    rt::ui::treeAdd(kRef, -1, "outside the group", 7, 8, 3);
    QTreeWidget* tree = treeWidget();
    const struct {
        QColor normal;
        QColor selected;
    } expected[] = {{Qt::red, Qt::green}, {Qt::blue, Qt::green}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QIcon icon = tree->topLevelItem(i)->icon(0);
        EXPECT_EQ(centre(icon, QIcon::Normal), expected[i].normal);
        // The view draws the current (selected) item with the Selected mode.
        EXPECT_EQ(centre(icon, QIcon::Selected), expected[i].selected);
    }
    EXPECT_TRUE(tree->topLevelItem(2)->icon(0).isNull());
    rt::ui::treeSetCurrent(kRef, 1);
    EXPECT_TRUE(tree->topLevelItem(1)->isSelected());
}

// Date trees: years, months and days in one block, below an existing "all" item.
TEST_F(UiTree, BlockAppendsThousandsOfNodesInOneCall) {
    ASSERT_EQ(rt::ui::treeAdd(kRef, -1, "all", 0, 0, -1), 0);
    struct Node {
        std::int32_t value;
        int depth;
    };
    // Starts with the existing "all" item, so that positions in this list equal tree indexes after
    // the append.
    std::vector<Node> expected{{-1, 1}};
    rt::Bytes block;
    const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int year = 2019; year <= 2024; ++year) {
        // After the text come the two picture numbers, then 1 for an expanded node or 0 for a
        // collapsed one, then depth and value. The checks on year 2020 and its March below rely on
        // this order.
        rt::ui::treeBlockAppendNode(block, std::to_string(year) + "年", 0, 1, 1, 2, year);
        expected.push_back({year, 2});
        for (int month = 1; month <= 12; ++month) {
            rt::ui::treeBlockAppendNode(block, std::to_string(month) + "月", 2, 3, 0, 3,
                                        year * 100 + month);
            expected.push_back({year * 100 + month, 3});
            // Dividing by 4 is enough for 2019 to 2024, where 2020 and 2024 are the leap years.
            int days = monthDays[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
            for (int day = 1; day <= days; ++day) {
                // Year, month and day are packed as decimal digits: 15 March 2020 gives 202003 for
                // the month and 20200315 for the day. No two dates share a value, so
                // treeFindValue() can locate each node.
                std::int32_t value = (year * 100 + month) * 100 + day;
                rt::ui::treeBlockAppendNode(block, std::to_string(day) + "日", 4, 5, 0, 4, value);
                expected.push_back({value, 4});
            }
        }
    }
    // Back to the top level at the end.
    rt::ui::treeBlockAppendNode(block, "undated", 0, 0, 0, 1, -2);
    expected.push_back({-2, 1});
    ASSERT_GT(expected.size(), 2000u);

    auto started = std::chrono::steady_clock::now();
    // The block's first node has depth 2 and no parent in the block itself; it goes below "all",
    // the tree's last item at depth 1.
    ASSERT_TRUE(rt::ui::treeAppendBlock(kRef, block));
    auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_LT(elapsed, std::chrono::milliseconds(500));

    ASSERT_EQ(rt::ui::treeCount(kRef), static_cast<int>(expected.size()));
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        // Fatal assertions stop at the first mismatch, since one shifted index would otherwise
        // report a failure for nearly every node after it.
        ASSERT_EQ(rt::ui::treeValue(kRef, i), expected[i].value) << i;
        ASSERT_EQ(rt::ui::treeDepth(kRef, i), expected[i].depth) << i;
    }
    const int year2020 = rt::ui::treeFindValue(kRef, 2020);
    const int march2020 = rt::ui::treeFindValue(kRef, 202003);
    EXPECT_EQ(rt::ui::treeParent(kRef, year2020), 0);
    EXPECT_EQ(rt::ui::treeParent(kRef, march2020), year2020);
    EXPECT_EQ(rt::ui::treeParent(kRef, rt::ui::treeFindValue(kRef, 20200315)), march2020);
    EXPECT_EQ(rt::ui::treeText(kRef, year2020), "2020年");
    EXPECT_EQ(rt::ui::treeState(kRef, year2020), 1);
    EXPECT_EQ(rt::ui::treeState(kRef, march2020), 0);
    EXPECT_EQ(rt::ui::treeImage(kRef, march2020), 2);
    EXPECT_EQ(rt::ui::treeSelectedImage(kRef, march2020), 3);
    EXPECT_EQ(rt::ui::treeParent(kRef, static_cast<int>(expected.size()) - 1), -1);
    EXPECT_EQ(treeWidget()->topLevelItem(0)->childCount(), 6);
    EXPECT_EQ(runtimeTexts(), widgetTexts());

    // A second block continues below the deepest last item.
    rt::Bytes more;
    // Depth 2 needs a parent at depth 1, which is "undated", the last item after the first block.
    rt::ui::treeBlockAppendNode(more, "note", 0, 0, 0, 2, 7);
    ASSERT_TRUE(rt::ui::treeAppendBlock(kRef, more));
    EXPECT_EQ(rt::ui::treeParent(kRef, rt::ui::treeFindValue(kRef, 7)),
              static_cast<int>(expected.size()) - 1);
}

// A narrow tree cuts long texts (the date tree's day nodes); the tooltip shows them whole, however
// the item came or changed.
TEST_F(UiTree, EveryItemHasItsTextAsTooltip) {
    const int year = rt::ui::treeAdd(kRef, -1, "2025年", 0, 1, 1);
    const int month = rt::ui::treeAdd(kRef, year, "2025年03月", 0, 1, 2);
    rt::Bytes block;
    // Depth 3 places both nodes under the month, the last item so far. They share the value 3,
    // which is allowed: both are added and the count is 4.
    rt::ui::treeBlockAppendNode(block, "2025年03月12日", 0, 1, 0, 3, 3);
    rt::ui::treeBlockAppendNode(block, "2025年03月13日", 0, 1, 0, 3, 3);
    ASSERT_TRUE(rt::ui::treeAppendBlock(kRef, block));
    rt::ui::treeSetText(kRef, month, "2025年04月");
    ASSERT_EQ(rt::ui::treeCount(kRef), 4);
    for (QTreeWidgetItem* item : widgetOrder())
        EXPECT_EQ(item->toolTip(0).toStdString(), item->text(0).toStdString());
    EXPECT_EQ(widgetOrder().at(1)->toolTip(0).toStdString(), "2025年04月");
}

// A block is taken whole or not at all. Several of these start with nodes that are valid on their
// own, so a count still at 1 in both the runtime and the widget shows that nothing was added
// before the error was found.
TEST_F(UiTree, MalformedBlockAddsNothing) {
    rt::ui::treeAdd(kRef, -1, "existing", 0, 0, 1);
    // Depth is the one thing that varies, so a refused block built from whole nodes is refused
    // because of its depths.
    auto node = [](rt::Bytes& block, int depth) {
        rt::ui::treeBlockAppendNode(block, "n", 0, 0, 0, depth, 5);
    };
    rt::Bytes valid;
    node(valid, 1);
    node(valid, 2);
    rt::Bytes truncated = valid;
    // One byte less damages just the last node, yet the intact first node must not be added
    // either.
    truncated.pop_back();
    rt::Bytes noTerminator = rt::bytesOf("text without end");
    rt::Bytes jump;
    node(jump, 1);
    node(jump, 2);
    // Going from depth 2 to 4 skips a level, so the node would have no parent. Going back up by
    // several levels is fine, as the date tree shows.
    node(jump, 4);
    rt::Bytes zeroDepth;
    node(zeroDepth, 1);
    node(zeroDepth, 0);
    rt::Bytes negativeDepth;
    node(negativeDepth, -1);
    rt::Bytes tooDeepForTheTree;  // the tree's last item has depth 1
    node(tooDeepForTheTree, 3);
    const struct {
        const char* name;
        const rt::Bytes& block;
    } cases[] = {{"truncated", truncated},    {"no terminator", noTerminator},
                 {"depth jump", jump},        {"depth 0", zeroDepth},
                 {"negative", negativeDepth}, {"too deep", tooDeepForTheTree}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(rt::ui::treeAppendBlock(kRef, c.block));
        EXPECT_EQ(rt::ui::treeCount(kRef), 1);
        EXPECT_EQ(widgetOrder().size(), 1u);
    }
    // An empty block counts as success and leaves the tree unchanged, which is a different answer
    // from a refused one.
    EXPECT_TRUE(rt::ui::treeAppendBlock(kRef, {}));
    EXPECT_EQ(rt::ui::treeCount(kRef), 1);
    // The earlier refusals must leave the tree usable: its one item and the two valid nodes make
    // 3.
    EXPECT_TRUE(rt::ui::treeAppendBlock(kRef, valid));
    EXPECT_EQ(rt::ui::treeCount(kRef), 3);
}

TEST_F(UiTree, LargeTreeStaysFast) {
    // 100 categories of 99 items each, added one by one, then edited in the middle.
    auto started = std::chrono::steady_clock::now();
    for (int top = 0; top < 100; ++top) {
        int parent = rt::ui::treeAdd(kRef, -1, "top", 0, 1, top * 1000);
        for (int child = 1; child < 100; ++child) {
            // Each child goes to the end of its category, which is also the end of the tree, so
            // its index is the parent's plus its number.
            ASSERT_EQ(rt::ui::treeAdd(kRef, parent, "child", 2, 3, top * 1000 + child),
                      parent + child);
        }
    }
    ASSERT_EQ(rt::ui::treeCount(kRef), 10000);
    for (int round = 0; round < 100; ++round) {
        // Picks children 1 to 99 of category 50 in turn, then child 1 again in the last round,
        // which finds the item added again in round 0. Each round deletes one and adds one, so the
        // total stays at 10000, while the thousands of items behind the category shift twice.
        int index = rt::ui::treeFindValue(kRef, 50000 + round % 99 + 1);
        ASSERT_GE(index, 0);
        rt::ui::treeDelete(kRef, index);
        rt::ui::treeAdd(kRef, rt::ui::treeFindValue(kRef, 50000), "again", 2, 3,
                        50000 + round % 99 + 1);
    }
    auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_LT(elapsed, std::chrono::seconds(2));
    EXPECT_EQ(rt::ui::treeCount(kRef), 10000);
    // The very last item sits behind all the edits, so its parent is right only if the shifts were
    // carried through to the end.
    EXPECT_EQ(rt::ui::treeParent(kRef, rt::ui::treeFindValue(kRef, 99099)),
              rt::ui::treeFindValue(kRef, 99000));

    started = std::chrono::steady_clock::now();
    rt::ui::treeClear(kRef);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
    EXPECT_EQ(rt::ui::treeCount(kRef), 0);
}

TEST_F(UiTree, UnloadedWindowAnswersNeutrally) {
    rt::ui::treeAdd(kRef, -1, "item", 0, 0, 5);
    // The window is unloaded by hand while the fixture still holds it, so the fixture's own
    // cleanup later meets a window that is already gone.
    rt::ui::unload(kWindow);
    rt::Bytes block;
    // The node is well formed and at the top level, so the refusal below comes from the unloaded
    // window and not from the block.
    rt::ui::treeBlockAppendNode(block, "n", 0, 0, 0, 1, 1);
    EXPECT_EQ(rt::ui::treeCount(kRef), 0);
    EXPECT_EQ(rt::ui::treeAdd(kRef, -1, "item"), -1);
    EXPECT_EQ(rt::ui::treeCurrent(kRef), -1);
    EXPECT_EQ(rt::ui::treeFindValue(kRef, 5), -1);
    EXPECT_EQ(rt::ui::treeText(kRef, 0), "");
    EXPECT_FALSE(rt::ui::treeAppendBlock(kRef, block));
    // These two return nothing to check; the point is that they come back without touching a
    // widget that no longer exists.
    rt::ui::treeExpand(kRef, 0);
    rt::ui::treeClear(kRef);
}

}  // namespace
