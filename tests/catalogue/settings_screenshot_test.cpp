// Both settings windows photographed with a record shown, under build/screenshots: captions as
// Chinese glyphs, no control lying on another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "catalogue_session.h"
#include "forms/window_definitions.h"
#include "runtime/ui/controls.h"
#include "testsupport/host_library.h"

namespace {

using namespace catalogue_session;
namespace forms = testmanage::forms;
using rt::ui::Rect;

// The comparisons are strict, so controls that merely touch do not count. With a at left 0 and
// width 10, and b at left 10, the test 10 < 0 + 10 fails and the pair is accepted.
bool intersects(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Pairs of shown units whose places overlap; the rule may run past the window's edges.
Strings overlaps(const rt::ui::WindowDef& definition) {
    std::vector<const rt::ui::UnitDef*> shown;
    for (const auto& unit : definition.units) {
        // Visibility is asked of the open window, not read from the definition, so the window must
        // be open and in the state to be judged.
        if (rt::ui::isVisible({definition.id, unit.id})) shown.push_back(&unit);
    }
    Strings pairs;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Starting at i + 1 reports each pair once and never compares a unit with itself.
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            if (intersects(rt::ui::geometry({definition.id, shown[i]->id}),
                           rt::ui::geometry({definition.id, shown[j]->id})))
                pairs.push_back(shown[i]->name + " / " + shown[j]->name);
        }
    }
    return pairs;
}

// Pixels that differ from the area's most frequent colour.
int inkPixels(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    // Clipping keeps pixel() within the image. An area wholly outside it leaves the loops without
    // a pass, and the result is 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    int most = 0;
    int total = 0;
    for (const auto& [colour, count] : counts) {
        most = std::max(most, count);
        total += count;
    }
    // The most frequent colour is taken as the background: 90 white and 10 black pixels give 10,
    // and an area of one colour gives 0.
    return total - most;
}

class CatalogueScreenshots : public CatalogueTest {
  protected:
    // The assertions return from this helper alone, so a failed step skips the later ones that
    // depend on it, such as reading an image that was never saved.
    void photograph(const rt::ui::WindowDef& definition, ControlRef list, const char* table,
                    const std::vector<const char*>& labels) {
        ASSERT_NO_FATAL_FAILURE(open(definition.id));
        choose(list, idOf(table, "id>0 order by id limit 1"));
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(overlaps(definition), Strings{});

        const std::string path =
            testsupport::buildDir() + "/screenshots/" + definition.name + ".png";
        // A picture left by an earlier run would otherwise be loaded and judged if saving wrote
        // nothing.
        std::remove(path.c_str());
        ASSERT_TRUE(rt::ui::saveScreenshot(definition.id, path));
        const QImage image(QString::fromStdString(path));
        ASSERT_FALSE(image.isNull());
        // The control rectangles are used below as pixel positions without scaling, so the picture
        // must have the window's own size.
        EXPECT_EQ(image.width(), 480);
        for (const char* name : labels) {
            const int unit = rt::ui::unitId(definition.id, name);
            const Rect r = rt::ui::geometry({definition.id, unit});
            // A label drawn blank gives 0, so requiring more than 40 differing pixels leaves room
            // for a few stray ones.
            EXPECT_GT(inkPixels(image, QRect(r.left, r.top, r.width, r.height)), 40)
                << name << " shows no glyphs";
        }
    }
};

TEST_F(CatalogueScreenshots, ProjectSettingsWindowShowsItsRecordReadably) {
    photograph(forms::projectSettingsWindowDefinition(), project::超级列表框1, "cs_item",
               {"标签1", "标签3", "标签5", "标签10", "编辑框_项目类别", "编辑框_项目名称"});
}

TEST_F(CatalogueScreenshots, ModuleSettingsWindowShowsItsRecordReadably) {
    photograph(forms::moduleSettingsWindowDefinition(), module::超级列表框_模块列表, "cs_mklb",
               {"标签1", "标签3", "标签9", "标签10", "编辑框_项目类别", "编辑框_模块名称"});
}

}  // namespace
