#include "platform/application.h"

#include "base/run_error.h"

#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/qdrawutil.h>
#include <QtWidgets/QStyleOption>

#include <algorithm>

namespace platform {

namespace {

// What the toolkit's Japanese translation does not carry yet. The file
// dialog's 種類 column asks for its kind names ("Folder", "%1 File",
// "Drive"...) under the icon provider's name; the translation has the same
// names under the file dialog's own, so they are looked up there. The print
// dialog's page range, its two-sided printing options and its properties'
// last tab are not translated at all: their Japanese is given here.
class ToolkitAdditions : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0)
            return QCoreApplication::translate("QFileDialog", sourceText, disambiguation, n);
        struct Text {
            const char* context;
            const char* source;
            const char* japanese;
        };
        static const Text texts[] = {
            {"QPrintSettingsOutput", "Pages", "ページ指定"},
            {"QPrintSettingsOutput",
             "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a "
             "hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
             "ページまたは範囲をカンマで区切って指定します。範囲はハイフンでつないだ二つの番号です。"
             "例: 3,5-7,9 で 3, 5, 6, 7, 9 ページを印刷します。"},
            {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
            {"QPrintSettingsOutput", "Off", "しない"},
            {"QPrintSettingsOutput", "Long side binding", "長辺とじ"},
            {"QPrintSettingsOutput", "Short side binding", "短辺とじ"},
            {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
            {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
             "設定に矛盾があります。直してください。"},
        };
        for (const Text& t : texts)
            if (qstrcmp(context, t.context) == 0 && qstrcmp(sourceText, t.source) == 0)
                return QString::fromUtf8(t.japanese);
        return {};
    }
};

}  // namespace

bool InstallToolkitTranslation(QCoreApplication& app) {
    // Owned by the application: it lives as long as the dialogs it translates.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    if (!QCoreApplication::installTranslator(translator)) return false;
    return QCoreApplication::installTranslator(new ToolkitAdditions(&app));
}

namespace {

// Dates and times in the toolkit's dialogs (the file dialog's 更新日時) in
// the Japanese form, unless the user chose a form of their own. Read when the
// application starts, so set before it.
int& JapaneseDates(int& argc) {
    const auto chosen = [](const char* name) {
        const QByteArray v = qgetenv(name);
        return !v.isEmpty() && v != "C" && v != "POSIX" && !v.startsWith("C.");
    };
    if (!chosen("LC_ALL") && !chosen("LC_TIME")) qputenv("LC_TIME", "ja_JP.UTF-8");
    return argc;
}

// Frames draw their border as the windows were laid out for: an etched line
// whose top runs at the caption's mid-height, broken where the caption
// stands, so the first row of controls (placed just below the caption) leaves
// it showing. The toolkit's own style draws that line under the caption,
// where those controls cover it.
class GroupFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w) const override {
        if (cc == CC_GroupBox && sc == SC_GroupBoxFrame)
            if (const auto* g = qstyleoption_cast<const QStyleOptionGroupBox*>(opt)) return frameRect(*g, w);
        return QProxyStyle::subControlRect(cc, opt, sc, w);
    }

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        const auto* g = qstyleoption_cast<const QStyleOptionGroupBox*>(opt);
        if (cc != CC_GroupBox || !g || (g->features & QStyleOptionFrame::Flat) ||
            !(g->subControls & SC_GroupBoxFrame)) {
            QProxyStyle::drawComplexControl(cc, opt, p, w);
            return;
        }
        p->save();
        const QRect caption = captionRect(*g, w);
        if (!caption.isEmpty())
            p->setClipRegion(QRegion(g->rect).subtracted(QRegion(caption.adjusted(-2, 0, 2, 0))), Qt::IntersectClip);
        qDrawShadeRect(p, frameRect(*g, w), g->palette, true, 1, 0);
        p->restore();
        QStyleOptionGroupBox rest = *g;
        rest.subControls = g->subControls & ~SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(cc, &rest, p, w);
    }

private:
    // The caption with its check box, if any; empty for a box without one.
    QRect captionRect(const QStyleOptionGroupBox& g, const QWidget* w) const {
        QRect r;
        if (!g.text.isEmpty()) r = QProxyStyle::subControlRect(CC_GroupBox, &g, SC_GroupBoxLabel, w);
        if (g.subControls & SC_GroupBoxCheckBox)
            r = r.united(QProxyStyle::subControlRect(CC_GroupBox, &g, SC_GroupBoxCheckBox, w));
        return r;
    }

    QRect frameRect(const QStyleOptionGroupBox& g, const QWidget* w) const {
        QRect r = g.rect;
        const QRect caption = captionRect(g, w);
        if (!caption.isEmpty()) r.setTop(std::max(r.top(), caption.center().y()));
        return r;
    }
};

}  // namespace

bool DeliverReportingRunErrors(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const base::RunError& e) {
        if (const base::Reporter& report = base::CurrentReporter()) report(e.number());
        return false;
    }
}

bool Application::notify(QObject* receiver, QEvent* event) {
    return DeliverReportingRunErrors([&] { return QApplication::notify(receiver, event); });
}

Application::Application(int& argc, char** argv) : QApplication(JapaneseDates(argc), argv) {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    InstallToolkitTranslation(*this);
    setStyle(new GroupFrameStyle(style()->name()));
}

}  // namespace platform
