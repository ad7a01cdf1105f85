/*
 * Lets the user edit a report's page size, orientation, margins and default font, and writes them
 * back only when something really changed. The first functions convert between numbers, texts and
 * page formats, and work without a window; Modifier builds the dialog on top of them. It copies
 * the current header, fills the fields from it, and has ValiderMiseEnPage build a new header from
 * the texts when OK is asked. A refusal shows its message in the dialog, which stays open. An
 * accepted header reaches the designer only after the window is gone.
 */
#include "ui/designer/MiseEnPage.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "report/language/Valeur.h"
#include "ui/designer/FenetrePied.h"
#include "ui/designer/Pastilles.h"
#include "ui/designer/ReglesConcepteur.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/CadreChamp.h"
#include "ui/impression/FenetresEdition.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRadioButton>
#include <QStyledItemDelegate>

#include <cmath>
#include <functional>
#include <memory>

namespace zov {

namespace {

struct TxFormatPage {
    const char* Nom;
    double Largeur, Hauteur;
};
// Sizes are in millimetres, portrait, short side first; ReconnaitreFormatPage compares on that
// basis. The row number is also the format number and the position in the dialog's list. The count
// 3 is repeated in the functions below, so a new row means changing it there and keeping
// FormatLibre outside the table.
const TxFormatPage Formats[3] = {{"A4", 210, 297}, {"A5", 148, 210}, {"Letter", 215.9, 279.4}};

// The tolerance is relative: around 210 it is about 2e-10, enough to absorb rounding in the last
// digits but not a real edit. Near zero it vanishes, so a margin of 0 equals only 0.
bool Egaux(double a, double b) { return a == b || std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b)); }

bool LireChamp(const QString& libelle, const QString& texte, double& valeur, QString& erreur)
{
    if (LireMesure(texte, valeur))
        return true;
    erreur = Format(Traduire("%s : « %s » n'est pas une mesure en mm."), {libelle, Rogner(texte)});
    return false;
}

// Its checks asked before it closes with OK.
class TxFenetrePage : public TxFenetrePied {
public:
    using TxFenetrePied::TxFenetrePied;
    // Asked before the dialog closes with OK; false keeps it open.
    std::function<bool()> Verifier;
    void done(int resultat) override
    {
        // Returning without calling the base class is what keeps the window open. Cancel skips the
        // check, so a wrong entry never prevents leaving. The callback is tested first because
        // calling an empty std::function throws.
        if (resultat == mrOk && Verifier && !Verifier())
            return;
        TxFenetrePied::done(resultat);
    }
};

class TxDeleguePolices : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const QString nom = i.data().toString();
        DessinerPolice(*p, o.rect, nom, PoliceInstallee(nom), o.state & QStyle::State_Selected, 1,
                       !(o.state & QStyle::State_Enabled));
    }
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // Rows have a fixed height of 18, whatever the font each name is drawn in; only the width
        // comes from the standard delegate.
        return {QStyledItemDelegate::sizeHint(o, i).width(), 18};
    }
};

} // namespace

// Comma and point both serve as the decimal mark: "12,5" and "12.5" give 12.5, while "1,234.5"
// becomes "1.234.5" and is refused. Zero is accepted, so callers needing a positive value must
// test for it. On failure valeur is 0, not its former value.
bool LireMesure(const QString& texte, double& valeur)
{
    valeur = 0;
    QString t = Rogner(texte);
    t.replace(u',', u'.');
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // The conversion can accept words such as "inf" or "nan", which would defeat the comparisons
    // made later on the sizes.
    if (!ok || !std::isfinite(v) || v < 0)
        return false;
    valeur = v;
    return true;
}

QString TexteMesure(double valeur)
{
    // Always writing two decimals makes the trimming sound: "210.00" loses its zeros up to the
    // point, then the point, and stops at "210". "215.90" becomes "215,9".
    QString t = QString::number(std::nearbyint(valeur * 100) / 100, 'f', 2);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    // A tiny negative such as -0.001 rounds to minus zero and would show its sign.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(u'.', u',');
}

QString LibelleFormatPage(int32_t format)
{
    return format >= 0 && format < 3 ? QString::fromLatin1(Formats[format].Nom) : Traduire("Largeur x hauteur");
}

bool DimensionsFormatPage(int32_t format, bool paysage, double& largeur, double& hauteur)
{
    largeur = hauteur = 0;
    // FormatLibre falls in this case: false tells the caller that the sizes must come from the
    // typed fields.
    if (format < 0 || format >= 3)
        return false;
    largeur = paysage ? Formats[format].Hauteur : Formats[format].Largeur;
    hauteur = paysage ? Formats[format].Largeur : Formats[format].Hauteur;
    return true;
}

// Orientation is settled first, then the sides are compared shortest with shortest. 297 x 210
// gives landscape, then 210 and 297, hence row 0. Half a millimetre of slack on each side lets 216
// x 279 be taken for 215.9 x 279.4. A square page counts as portrait.
void ReconnaitreFormatPage(double largeur, double hauteur, int32_t& format, bool& paysage)
{
    paysage = largeur > hauteur;
    const double s = std::min(largeur, hauteur), l = std::max(largeur, hauteur);
    format = FormatLibre;
    for (int32_t i = 0; i < 3; ++i)
        if (std::abs(Formats[i].Largeur - s) <= 0.5 && std::abs(Formats[i].Hauteur - l) <= 0.5) {
            format = i;
            return;
        }
}

bool ValiderMiseEnPage(const report::TxEnteteModele& avant, int32_t format, bool paysage, const TxSaisiesPage& s,
                       report::TxEnteteModele& e, QString& erreur)
{
    // Starting from the old header preserves whatever the dialog does not edit. Checks stop at the
    // first error, when e may already hold some of the new values, so it must be used only if the
    // result is true.
    e = avant;
    erreur.clear();
    double l = 0, h = 0;
    // For a standard format the typed width and height are not read at all: the table's exact
    // values are used.
    if (!DimensionsFormatPage(format, paysage, l, h)) {
        if (!LireChamp(Traduire("Largeur"), s.Largeur, l, erreur) || !LireChamp(Traduire("Hauteur"), s.Hauteur, h, erreur))
            return false;
        // The chosen orientation wins over the order of typing: 100 x 200 with landscape selected
        // is stored as 200 x 100.
        if ((paysage && h > l) || (!paysage && l > h))
            std::swap(l, h);
    }
    if (l <= 0 || h <= 0) {
        erreur = Traduire("La page doit avoir une largeur et une hauteur.");
        return false;
    }
    e.LargeurPage = l;
    e.HauteurPage = h;
    if (!LireChamp(Traduire("Marge haute"), s.Haut, e.MargeHaut, erreur)
        || !LireChamp(Traduire("Marge droite"), s.Droite, e.MargeDroite, erreur)
        || !LireChamp(Traduire("Marge basse"), s.Bas, e.MargeBas, erreur)
        || !LireChamp(Traduire("Marge gauche"), s.Gauche, e.MargeGauche, erreur))
        return false;
    // Margins that exactly fill the page are refused too: on a width of 148, 74 on the left and 74
    // on the right leave nothing.
    if (l <= e.MargeGauche + e.MargeDroite || h <= e.MargeHaut + e.MargeBas) {
        erreur = Traduire("Les marges ne laissent aucune place sur la page.");
        return false;
    }
    const QString police = Rogner(s.Police);
    if (police.isEmpty()) {
        erreur = Traduire("Choisissez une police par défaut.");
        return false;
    }
    e.Police = police;
    double taille = 0;
    // LireMesure lets 0 through, which suits a margin but not a font size.
    if (!LireMesure(s.Taille, taille) || taille <= 0) {
        erreur = Format(Traduire("Taille : « %s » n'est pas une taille en points."), {Rogner(s.Taille)});
        return false;
    }
    e.Taille = taille;
    return true;
}

// Only the fields this dialog edits are compared. Font names ignore case, so "arial" replaced by
// the list's "Arial" is not a change.
bool MemeMiseEnPage(const report::TxEnteteModele& a, const report::TxEnteteModele& b)
{
    return Egaux(a.LargeurPage, b.LargeurPage) && Egaux(a.HauteurPage, b.HauteurPage) && Egaux(a.MargeHaut, b.MargeHaut)
           && Egaux(a.MargeDroite, b.MargeDroite) && Egaux(a.MargeBas, b.MargeBas)
           && Egaux(a.MargeGauche, b.MargeGauche) && Egaux(a.Taille, b.Taille)
           && a.Police.compare(b.Police, Qt::CaseInsensitive) == 0;
}

const QStringList& PolicesProposees()
{
    static const QStringList l{
        QStringLiteral("Arial"),           QStringLiteral("Arial Narrow"), QStringLiteral("Bradley Hand ITC"),
        QStringLiteral("Calibri"),         QStringLiteral("Cambria"),      QStringLiteral("Centaur"),
        QStringLiteral("Century Gothic"),  QStringLiteral("Consolas"),     QStringLiteral("Courier New"),
        QStringLiteral("Georgia"),         QStringLiteral("Impact"),       QStringLiteral("Segoe UI"),
        QStringLiteral("Tahoma"),          QStringLiteral("Times New Roman"), QStringLiteral("Trebuchet MS"),
        QStringLiteral("Verdana"),         QStringLiteral("Wingdings"),    QStringLiteral("Wingdings 2"),
        QStringLiteral("Wingdings 3")};
    return l;
}

const QVector<double>& TaillesProposees()
{
    static const QVector<double> t{6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72};
    return t;
}

void DessinerPolice(QPainter& p, const QRect& r, const QString& nom, bool installee, bool choisie, double echelle,
                    bool grise)
{
    DessinerElementPolice(p, r, nom, installee, choisie, echelle, grise);
}

// ---------------------------------------------------------------- the dialog

bool TFMiseEnPage::Modifier(report::TxConcepteur* c)
{
    // Raising sets this misuse apart from false, which means cancelled or unchanged.
    if (!c || !c->Modele())
        throw report::ExReport(Traduire("Mise en page : aucun modèle"));
    const report::TxEnteteModele avant = c->Entete();

    auto f = std::make_unique<TxFenetrePage>(QApplication::activeWindow());
    f->setObjectName(QStringLiteral("MiseEnPage"));
    f->setWindowTitle(Traduire("Mise en page"));
    HabillerFenetre(f.get(), Hex(0xFFFFFF));
    const double k = PixelsParPouce(f.get()) / 96.0;
    const auto K = [k](int v) { return ArrondiPair(v * k); };
    f->setFixedSize(K(440), K(450));
    f->Regle = K(450 - 58 - 1);
    QWidget* w = f.get();

    const auto titre = [&](const char* nom, const char* texte, int y) {
        auto* l = new QLabel(Traduire(texte), w);
        l->setObjectName(QString::fromLatin1(nom));
        QFont ft = l->font();
        PoserPolice(ft, PoliceTitre(), 10, true, k);
        l->setFont(ft);
        QPalette pt = l->palette();
        pt.setColor(QPalette::WindowText, QColor(0x1B, 0x23, 0x2E));
        l->setPalette(pt);
        l->setGeometry(K(16), K(y), K(408), K(22));
    };
    // The label is 20 high beside a field of 30, hence the offset of 5 that centres it. The buddy
    // receives the focus when the label's & shortcut is pressed; "Orientation" has none and passes
    // null.
    const auto libelle = [&](const char* texte, int x, int y, int largeur, QWidget* copain) {
        auto* l = new QLabel(Traduire(texte), w);
        l->setGeometry(K(x), K(y + 5), K(largeur), K(20));
        l->setBuddy(copain);
        return l;
    };
    const auto saisie = [&](const char* nom, int x, int y, int largeur) {
        auto* e = new QLineEdit(w);
        e->setObjectName(QString::fromLatin1(nom));
        e->setGeometry(K(x), K(y), K(largeur), K(30));
        auto* cadre = new TxCadreChamp(w);
        cadre->SetEchelleFixe(1);
        cadre->Envelopper(e);
        return e;
    };

    titre("TitreFeuille", "Feuille", 12);
    auto* listeFormat = new QComboBox(w);
    listeFormat->setObjectName(QStringLiteral("ListeFormat"));
    listeFormat->setGeometry(K(130), K(40), K(180), K(30));
    for (int32_t i = 0; i <= FormatLibre; ++i)
        listeFormat->addItem(LibelleFormatPage(i));
    libelle("&Format", 16, 40, 110, listeFormat);
    QLineEdit* largeur = saisie("SaisieLargeur", 130, 76, 90);
    QLineEdit* hauteur = saisie("SaisieHauteur", 334, 76, 90);
    QLabel* libLargeur = libelle("&Largeur (mm)", 16, 76, 110, largeur);
    QLabel* libHauteur = libelle("&Hauteur (mm)", 232, 76, 100, hauteur);
    libelle("Orientation", 16, 112, 110, nullptr);
    auto* portrait = new QRadioButton(Traduire("P&ortrait"), w);
    portrait->setObjectName(QStringLiteral("BoutonPortrait"));
    portrait->setGeometry(K(130), K(114), K(100), K(22));
    auto* paysage = new QRadioButton(Traduire("Pa&ysage"), w);
    paysage->setObjectName(QStringLiteral("BoutonPaysage"));
    paysage->setGeometry(K(232), K(114), K(100), K(22));

    titre("TitreMarges", "Marges (mm)", 150);
    QLineEdit* haut = saisie("SaisieHaut", 90, 178, 90);
    QLineEdit* droite = saisie("SaisieDroite", 300, 178, 90);
    QLineEdit* bas = saisie("SaisieBas", 90, 214, 90);
    QLineEdit* gauche = saisie("SaisieGauche", 300, 214, 90);
    libelle("Ha&ut", 16, 178, 70, haut);
    libelle("&Droite", 232, 178, 66, droite);
    libelle("&Bas", 16, 214, 70, bas);
    libelle("&Gauche", 232, 214, 66, gauche);

    titre("TitrePolice", "Police par défaut", 254);
    auto* listePolice = new QComboBox(w);
    listePolice->setObjectName(QStringLiteral("ListePolice"));
    listePolice->setGeometry(K(90), K(282), K(200), K(30));
    listePolice->setMaxVisibleItems(16);
    listePolice->setItemDelegate(new TxDeleguePolices(listePolice));
    listePolice->addItems(PolicesProposees());
    libelle("&Police", 16, 282, 70, listePolice);
    auto* listeTaille = new QComboBox(w);
    listeTaille->setObjectName(QStringLiteral("ListeTaille"));
    listeTaille->setEditable(true);
    listeTaille->setInsertPolicy(QComboBox::NoInsert);
    listeTaille->setMaxVisibleItems(16);
    listeTaille->setGeometry(K(344), K(282), K(80), K(30));
    for (double t : TaillesProposees())
        listeTaille->addItem(TexteMesure(t));
    libelle("&Taille", 298, 282, 44, listeTaille);

    auto* message = new QLabel(w);
    message->setObjectName(QStringLiteral("LibelleMessage"));
    message->setGeometry(K(16), K(326), K(408), K(36));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette pm = message->palette();
    pm.setColor(QPalette::WindowText, QColor(0xC9, 0x28, 0x28));
    message->setPalette(pm);

    // True while the fields are being filled. Without it, setting the format or the radio buttons
    // would run the handlers below on fields still empty or half filled.
    bool dedans = true;
    const auto format = [listeFormat] {
        const int i = listeFormat->currentIndex();
        return i < 0 || i > FormatLibre ? FormatLibre : i;
    };
    const auto appliquerFormat = [=] {
        double l = 0, h = 0;
        const bool standard = DimensionsFormatPage(format(), paysage->isChecked(), l, h);
        if (standard) {
            largeur->setText(TexteMesure(l));
            hauteur->setText(TexteMesure(h));
        }
        // Disabling a widget disables its children, so acting on each field's parent covers the
        // field as well.
        for (QWidget* x : {static_cast<QWidget*>(largeur->parentWidget()), static_cast<QWidget*>(hauteur->parentWidget()),
                           static_cast<QWidget*>(libLargeur), static_cast<QWidget*>(libHauteur)})
            x->setEnabled(!standard);
    };
    QObject::connect(listeFormat, &QComboBox::currentIndexChanged, w, [&, appliquerFormat](int) {
        if (!dedans)
            appliquerFormat();
    });
    // A standard format just rewrites its sizes the other way round. In free format the two texts
    // are swapped only if both can be read and contradict the new orientation: 100 x 200 becomes
    // 200 x 100 on landscape, while a square or an unreadable entry is left alone.
    const auto orientation = [&, appliquerFormat] {
        if (dedans)
            return;
        if (format() != FormatLibre) {
            appliquerFormat();
            return;
        }
        double l = 0, h = 0;
        if (LireMesure(largeur->text(), l) && LireMesure(hauteur->text(), h)
            && ((paysage->isChecked() && h > l) || (portrait->isChecked() && l > h))) {
            largeur->setText(TexteMesure(h));
            hauteur->setText(TexteMesure(l));
        }
    };
    // One click toggles both buttons; reacting only to the one that becomes checked gives a single
    // pass.
    QObject::connect(portrait, &QRadioButton::toggled, w, [orientation](bool coche) {
        if (coche)
            orientation();
    });
    QObject::connect(paysage, &QRadioButton::toggled, w, [orientation](bool coche) {
        if (coche)
            orientation();
    });

    // the header shown
    int32_t fmt = 0;
    bool enLargeur = false;
    ReconnaitreFormatPage(avant.LargeurPage, avant.HauteurPage, fmt, enLargeur);
    listeFormat->setCurrentIndex(fmt);
    (enLargeur ? paysage : portrait)->setChecked(true);
    largeur->setText(TexteMesure(avant.LargeurPage));
    hauteur->setText(TexteMesure(avant.HauteurPage));
    haut->setText(TexteMesure(avant.MargeHaut));
    droite->setText(TexteMesure(avant.MargeDroite));
    bas->setText(TexteMesure(avant.MargeBas));
    gauche->setText(TexteMesure(avant.MargeGauche));
    // The search ignores case. A font missing from the proposals is appended, otherwise opening
    // the dialog and pressing OK would replace the report's font with another.
    int n = listePolice->findText(avant.Police, Qt::MatchFixedString);
    if (n < 0) {
        listePolice->addItem(avant.Police);
        n = listePolice->count() - 1;
    }
    listePolice->setCurrentIndex(n);
    listeTaille->setCurrentText(TexteMesure(avant.Taille));
    // Called explicitly because the handlers were held back during filling. For a standard format
    // it puts the table's sizes over the header's, which may differ by up to 0.5 mm, and it greys
    // the size fields.
    appliquerFormat();
    dedans = false;

    // The footer is the last 58 units of 450, so it starts at 392, one below the rule set at 391.
    // Change these numbers together.
    const TxBoutonsPied pied = PoserBoutonsPied(w, K, K(440) - K(12), K(450 - 58) + K(12));
    pied.Annuler->setObjectName(QStringLiteral("BoutonAnnuler"));
    pied.Valider->setObjectName(QStringLiteral("BoutonValider"));
    f->SetTag(mrOk);

    report::TxEnteteModele entete;
    bool valide = false;
    // Everything is captured by reference, and the outcome is left in valide and entete, which
    // outlive the window.
    f->Verifier = [&] {
        QString erreur;
        const TxSaisiesPage s{largeur->text(), hauteur->text(), haut->text(), droite->text(),
                              bas->text(),     gauche->text(),  listePolice->currentText(), listeTaille->currentText()};
        valide = ValiderMiseEnPage(avant, format(), paysage->isChecked(), s, entete, erreur);
        message->setText(erreur);
        return valide;
    };
    CentrerFenetre(f.get());
    const int r = MontrerModal(f.get());
    // Covers an OK result that comes back without a successful check; the fields must still exist
    // for this.
    if (r == mrOk && !valide)
        f->Verifier();
    f->Verifier = nullptr;
    // The window goes while the locals its handlers refer to, such as dedans, are still alive;
    // left to the end of the scope, it would be destroyed after them. From here on the widget
    // pointers are dead, and only r, valide and entete may be read.
    f.reset();
    if (r != mrOk || !valide)
        return false;
    // Compared with the designer's header as it is now, so confirming without an effective change
    // leaves the report untouched and returns false.
    if (MemeMiseEnPage(c->Entete(), entete))
        return false;
    c->DefinirEntete(entete);
    return true;
}

} // namespace zov
