// The "Supplément" section of record forms: one control per user-defined
// field of the form's placement, laid out in one to three columns, read at
// each opening and written after each save.
#include "core/Types.h"
#include "ui/forms/Fiche.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QEvent>
#include <QLineEdit>
#include <QScrollArea>

#include <algorithm>
#include <functional>

namespace zov {

namespace {

constexpr int GlypheSupplement = GlypheListe;

// Lays the page out again whenever its visible area changes size.
class TxSuiviTaille : public QObject {
public:
    // The action is called from inside event handling, so what it captures must stay alive as long
    // as the watched object can send events; the parent given here decides when the filter itself
    // is destroyed.
    TxSuiviTaille(QObject* parent, std::function<void()> action) : QObject(parent), FAction(std::move(action)) {}

protected:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        // The action runs before the event goes on, and the event is never consumed, so the
        // watched widget still handles its own resize.
        if (e->type() == QEvent::Resize)
            FAction();
        return QObject::eventFilter(objet, e);
    }

private:
    std::function<void()> FAction;
};

bool EstVide(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The theme's background as the page's own colour, kept by theme changes.
void Teindre(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    w->setPalette(pal);
    // Without this, Qt would not fill the widget with the Window colour set just above.
    w->setAutoFillBackground(true);
}

// Accepts each form a date value may arrive in. Text that cannot be interpreted gives an empty
// date, and any type not tested here is read as a number.
DateHeure EnDate(const QVariant& v)
{
    if (v.metaType().id() == qMetaTypeId<DateHeure>())
        return v.value<DateHeure>();
    if (v.metaType().id() == QMetaType::QDate)
        return DateHeure::Depuis(v.toDate());
    if (v.metaType().id() == QMetaType::QDateTime)
        return DateHeure::Depuis(v.toDateTime());
    if (v.metaType().id() == QMetaType::QString) {
        DateHeure d;
        return TZov_Date::Interpreter(v.toString(), d) ? d : DateHeure();
    }
    return DateHeure(v.toDouble());
}

} // namespace

// Builds the control for one field definition. The position and size given here are provisional,
// since DisposerSupplement sets the real geometry. A type that matches none of the tests becomes a
// text field.
QWidget* TxVueFiche::CreerChampZone(QWidget* page, const TxZone& zone)
{
    const QString& type = zone.TypeZone;
    if (type == QLatin1String("NOMBRE")) {
        auto* n = xPlacer(new TZov_Nombre, page, 0, 0, 200, 72);
        n->SetTitre(zone.Libelle);
        // Decimals are kept between 0 and 6: a definition asking for 9 gets 6.
        n->SetDecimales(std::clamp(zone.Decimales, 0, 6));
        // With only one bound defined, the other is opened to 1e15 in size, so a minimum of 5
        // alone gives the range 5 to 1e15. With neither, the control keeps its own limits.
        if (zone.AvecMinimum || zone.AvecMaximum) {
            n->SetMinimum(zone.AvecMinimum ? zone.Minimum : -1e15);
            n->SetMaximum(zone.AvecMaximum ? zone.Maximum : 1e15);
        }
        n->SetZeroVide(zone.BlancSiZero);
        n->SetObligatoire(zone.Obligatoire);
        return n;
    }
    if (type == QLatin1String("DATE")) {
        auto* d = xPlacer(new TZov_Date, page, 0, 0, 200, 72);
        d->SetTitre(zone.Libelle);
        d->SetObligatoire(zone.Obligatoire);
        return d;
    }
    if (type == QLatin1String("OUI_NON")) {
        auto* c = xPlacer(new TZov_Case, page, 0, 0, 200, 24);
        c->SetLibelle(zone.Libelle);
        return c;
    }
    if (type == QLatin1String("CHOIX")) {
        auto* l = xPlacer(new TZov_ListeDeroulante, page, 0, 0, 200, 72);
        l->SetTitre(zone.Libelle);
        l->SetAvecCode(false);
        // The empty entry lets the user go back to no value, which ValeurChampZone returns as a
        // null variant.
        l->SetAvecVide(true);
        for (const QString& choix : zone.ListeChoix())
            l->Ajouter(choix, choix);
        l->SetObligatoire(zone.Obligatoire);
        return l;
    }
    auto* ch = xPlacer(new TZov_Champ, page, 0, 0, 200, 72);
    ch->SetTitre(zone.Libelle);
    // A length of 0 or less in the definition still leaves room for one character, and 255 is the
    // ceiling.
    ch->SetLongueurMax(std::clamp(zone.Longueur, 1, 255));
    ch->SetMajuscules(zone.Majuscules == QLatin1String("TOUTES"));
    ch->SetObligatoire(zone.Obligatoire);
    return ch;
}

void TxVueFiche::PreparerSupplement()
{
    if (FSupplementPret)
        return;
    // Set before the tests below, so the early returns count as done too and a second call cannot
    // build the page twice.
    FSupplementPret = true;
    const QString table = TableZones();
    if (table.isEmpty() || !Connexion().EstOuverte())
        return;
    // The controls are created in the order of this list, and values are read and written by
    // index, so FZones and FChampsZones must keep the same order and length.
    FZones = TxZones::PourEmplacement(table, SousTypeZones());
    if (FZones.isEmpty())
        return;
    FPageSupplement = new QScrollArea(this);
    FPageSupplement->setFocusPolicy(Qt::NoFocus); // no stop of its own: Tab goes field to field
    FPageSupplement->setFrameShape(QFrame::NoFrame);
    FPageSupplement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FPageSupplement->setWidgetResizable(true);
    // Its own background, whatever the parent paints.
    Teindre(FPageSupplement);
    auto* contenu = new QWidget;
    Teindre(contenu);
    FPageSupplement->setWidget(contenu);
    for (const TxZone& z : FZones)
        FChampsZones.push_back(CreerChampZone(contenu, z));
    Sections()->Ajouter(QStringLiteral("SUPPLEMENT"), Traduire("Supplément"), FPageSupplement, GlypheSupplement);
    // The viewport is watched because its width decides the columns. The filter is a child of the
    // page and is destroyed with it.
    FPageSupplement->viewport()->installEventFilter(new TxSuiviTaille(FPageSupplement, [this] { DisposerSupplement(); }));
    SurveillerControles(FPageSupplement);
    // A first layout now, as the controls still have their provisional geometry and no resize may
    // have come yet.
    DisposerSupplement();
}

void TxVueFiche::DisposerSupplement()
{
    if (!FPageSupplement || FChampsZones.isEmpty() || !FPageSupplement->widget())
        return;
    const int dpi = PixelsParPouce(this);
    auto e = [dpi](int v) { return zov::Echelle(v, dpi); };
    const int marge = e(20), ecart = e(20);
    const int utile = FPageSupplement->viewport()->width() - 2 * marge;
    // Counts how many columns of at least 260 fit, gaps included. If scaling leaves sizes
    // unchanged, a viewport of 600 gives utile 560, then 580 / 280 = 2 columns, each (560 - 20) /
    // 2 = 270 wide.
    const int colonnes = std::clamp((utile + ecart) / (e(260) + ecart), 1, 3);
    const int largeur = std::max((utile - ecart * (colonnes - 1)) / colonnes, e(160));
    const int hauteur = TZov_ChampBase::HauteurStandard(dpi);
    int bas = 0;
    for (int i = 0; i < FChampsZones.size(); ++i) {
        QWidget* c = FChampsZones[i];
        // Fields fill row by row: with three columns, index 4 lands in the second column of the
        // second row.
        const int x = marge + (i % colonnes) * (largeur + ecart);
        const int y = marge + (i / colonnes) * (hauteur + e(8));
        // A check box lines up with the input boxes beside it, under their captions.
        if (qobject_cast<TZov_Case*>(c))
            c->setGeometry(x, y + e(24), largeur, e(24));
        else
            c->setGeometry(x, y, largeur, hauteur);
        bas = std::max(bas, y + hauteur);
    }
    // Room to scroll to the last row.
    FPageSupplement->widget()->setMinimumHeight(bas + marge);
}

void TxVueFiche::LireSupplement()
{
    if (FZones.isEmpty())
        return;
    // Only the id from CibleHistorique is used; the table name passed to TxZones comes from
    // TableZones().
    QString table;
    int64_t id = 0;
    if (!CibleHistorique(table, id))
        id = 0;
    // A record without an id of its own takes the values of the source record, when one is set.
    if (id <= 0 && FIdSourceSupplement > 0)
        id = FIdSourceSupplement;
    const QVariantList valeurs = TxZones::LireValeurs(TableZones(), id, FZones);
    for (int i = 0; i < FChampsZones.size() && i < valeurs.size(); ++i)
        PoserValeurChampZone(FChampsZones[i], valeurs[i]);
}

// Needs the id of a saved record, so it must run after the save; without one it writes nothing.
void TxVueFiche::EcrireSupplement()
{
    if (FZones.isEmpty())
        return;
    QString table;
    int64_t id = 0;
    if (!CibleHistorique(table, id) || id <= 0)
        return;
    QVariantList valeurs;
    for (QWidget* c : FChampsZones)
        valeurs << ValeurChampZone(c);
    Connexion().DansTransaction([&] { TxZones::Ecrire(TableZones(), id, FZones, valeurs); });
    // Read back so that the controls show what is stored, which may differ from what was typed.
    const QVariantList relues = TxZones::LireValeurs(TableZones(), id, FZones);
    ExecuterEnChargement([&] {
        for (int i = 0; i < FChampsZones.size() && i < relues.size(); ++i)
            PoserValeurChampZone(FChampsZones[i], relues[i]);
    });
}

// Empty controls give a null variant, except a check box, which always gives true or false.
QVariant TxVueFiche::ValeurChampZone(QWidget* controle)
{
    if (auto* n = qobject_cast<TZov_Nombre*>(controle))
        return n->EstVide() ? QVariant() : QVariant(n->Valeur());
    if (auto* d = qobject_cast<TZov_Date*>(controle))
        return d->Valeur().EstVide() ? QVariant() : QVariant::fromValue(d->Valeur());
    if (auto* c = qobject_cast<TZov_Case*>(controle))
        return c->Coche();
    if (auto* l = qobject_cast<TZov_ListeDeroulante*>(controle)) {
        const QString v = l->Valeur();
        // Trimming serves only to test for emptiness; the choice is returned as it stands, whereas
        // text fields below return the trimmed text.
        return Rogner(v).isEmpty() ? QVariant() : QVariant(v);
    }
    if (auto* ch = qobject_cast<TZov_Champ*>(controle)) {
        const QString t = Rogner(ch->Texte());
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    return {};
}

void TxVueFiche::PoserValeurChampZone(QWidget* controle, const QVariant& valeur)
{
    const bool vide = EstVide(valeur);
    if (auto* n = qobject_cast<TZov_Nombre*>(controle)) {
        if (vide) {
            n->SetValeur(0);
            // Setting 0 alone could leave a figure on show, so the box is cleared to read as empty
            // rather than zero.
            n->Edit()->clear();
        } else {
            n->SetValeur(valeur.toDouble());
            // The value may be the one already held while the box was emptied.
            const QString t = n->EnFrappe() ? n->TexteDeFrappe() : n->TexteMisEnForme();
            if (n->Edit()->text() != t)
                n->Edit()->setText(t);
        }
    } else if (auto* d = qobject_cast<TZov_Date*>(controle)) {
        d->SetValeur(vide ? DateHeure() : EnDate(valeur));
    } else if (auto* c = qobject_cast<TZov_Case*>(controle)) {
        // A check box has no empty state, so a missing value shows as unchecked and the next save
        // writes false.
        c->SetCoche(!vide && valeur.toBool());
    } else if (auto* l = qobject_cast<TZov_ListeDeroulante*>(controle)) {
        const QString v = vide ? QString() : valeur.toString();
        // A stored value no longer among the choices stays shown, so that a
        // save does not erase it.
        if (!v.isEmpty() && l->IndexDuCode(v) < 0)
            l->Ajouter(v, v);
        l->SetValeur(v);
    } else if (auto* ch = qobject_cast<TZov_Champ*>(controle)) {
        ch->SetTexte(vide ? QString() : valeur.toString());
    }
}

} // namespace zov
