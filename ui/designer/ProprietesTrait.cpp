/*
 * Reads the thickness, double line, rounded corners and colour of one line or frame, shows them in
 * a modal window and writes back what the user changed. TFProprietesTrait::Modifier fills the
 * window from ReglagesDeZone, collects the answers in a copy of those settings and hands them to
 * AppliquerReglagesTrait, which reads the zone again and edits only the differences. Thickness
 * travels as a step from 0 to 3 and is turned into a real width just before it is written. It also
 * spreads to the frames linked to the chosen one, through ZonesDuTrait.
 */
#include "ui/designer/ProprietesTrait.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "report/language/Valeur.h"
#include "ui/designer/FenetrePied.h"
#include "ui/designer/Pastilles.h"
#include "ui/designer/ReglesConcepteur.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/FenetresEdition.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>

#include <cmath>
#include <memory>

namespace zov {

namespace {

// The order here is the order of the colour list in the window: a row's index there is an index
// into this table, and the row after the last one is kept for a colour the table lacks.
const TxCouleurTrait PalettesTrait[NombreCouleursTrait] = {
    {"Noir", 0x000000},   {"Gris", 0x808080},   {"Bordeaux", 0x800000},    {"Olive", 0x808000},
    {"Vert", 0x008000},   {"Sarcelle", 0x008080}, {"Marine", 0x000080},    {"Violet", 0x800080},
    {"Blanc", 0xFFFFFF},  {"Argent", 0xC0C0C0}, {"Rouge", 0xFF0000},       {"Jaune", 0xFFFF00},
    {"Citron vert", 0x00FF00}, {"Cyan", 0x00FFFF}, {"Bleu", 0x0000FF}, {"Fuchsia", 0xFF00FF}};

// A null zone gives false, so callers can pass the result of Zone() straight in.
bool EstTrait(const report::TxZone* z) { return z && (z->Sorte == report::szLigne || z->Sorte == report::szCadre); }

// The pixmap is 8 pixels wider than the swatch, which leaves a transparent gap before the text: h
// = 20 gives a 28 by 20 pixmap holding a 20 by 14 swatch.
QPixmap Pastille(int32_t couleur, int h)
{
    QPixmap pm(h + 8, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    DessinerPastille(p, QRect(0, 3, h, h - 6), couleur);
    return pm;
}

} // namespace

// A step outside 1 to 3 counts as 0, the minimum, just as LibellePas labels it.
double EpaisseurDePas(int32_t pas) { return EpaisseurNiveau(pas >= 1 && pas <= 3 ? pas : 0); }

QString LibellePas(int32_t pas)
{
    switch (pas) {
    case 1: return Traduire("1 pt");
    case 2: return Traduire("2 pt");
    case 3: return Traduire("3 pt");
    default: return Traduire("Minimum");
    }
}

int32_t PasDEpaisseur(double epaisseur) { return NiveauEpaisseur(epaisseur); }

// A null zone gives the default settings. Rounded corners are reported for a frame only, whatever
// Arrondi holds on a line. An unset ink reads as black, so leaving black selected is no change and
// the ink stays unset.
TxReglagesTrait ReglagesDeZone(const report::TxZone* z)
{
    TxReglagesTrait r;
    if (!z)
        return r;
    r.EstCadre = z->Sorte == report::szCadre;
    r.Pas = uint8_t(PasDEpaisseur(z->Epaisseur));
    r.DoubleTrait = z->DoubleTrait;
    r.Arrondi = r.EstCadre && z->Arrondi > 0;
    r.Couleur = z->Style.Encre == report::SansCouleur ? report::CouleurNoire : z->Style.Encre;
    return r;
}

int32_t IndiceCouleur(int32_t couleur)
{
    for (int i = 0; i < NombreCouleursTrait; ++i)
        if (PalettesTrait[i].Rgb == couleur)
            return i;
    return -1;
}

// The mask drops bits above the 24 of the colour and the padding restores leading zeros: 0x00A0FF
// gives "A0FF", then "00A0FF".
QString LibelleAutreCouleur(int32_t couleur)
{
    return Format(Traduire("Autre (%s)"), {QString::number(uint32_t(couleur) & 0xFFFFFF, 16).toUpper().rightJustified(6, u'0')});
}

// Keeps the lines and frames among refs, without duplicates and in their order, then adds the
// frames of any block that share a non-zero Lien with one of them. A Lien of 0 means not linked,
// so such frames never pull each other in. Every reference returned resolves to a zone, which
// DefinirEpaisseur relies on when it dereferences them.
report::TxRefsZones ZonesDuTrait(const report::TxConcepteur* c, const report::TxRefsZones& refs)
{
    report::TxRefsZones r;
    if (!c || !c->Modele())
        return r;
    QVector<int32_t> liens;
    for (const report::TxRefZone& ref : refs) {
        const report::TxZone* z = c->Zone(ref);
        if (!EstTrait(z) || r.contains(ref))
            continue;
        r.append(ref);
        if (z->Sorte == report::szCadre && z->Lien != 0 && !liens.contains(z->Lien))
            liens.append(z->Lien);
    }
    const report::TxModele& m = *c->Modele();
    for (size_t b = 0; b < m.Blocs.size() && !liens.isEmpty(); ++b)
        for (size_t i = 0; i < m.Blocs[b]->Zones.size(); ++i) {
            const report::TxZone& z = *m.Blocs[b]->Zones[i];
            const report::TxRefZone ref = report::TxRefZone::Creer(int32_t(b), int32_t(i));
            if (z.Sorte == report::szCadre && z.Lien != 0 && liens.contains(z.Lien) && !r.contains(ref))
                r.append(ref);
        }
    return r;
}

// Returns false, with no undo step taken and no notification, when every zone concerned is already
// within 0.0006 of the wanted width.
bool DefinirEpaisseur(report::TxConcepteur* c, const report::TxRefsZones& refs, double epaisseur)
{
    if (!c || !c->Modele())
        return false;
    const report::TxRefsZones zones = ZonesDuTrait(c, refs);
    bool change = false;
    for (const report::TxRefZone& r : zones)
        change = change || std::abs(c->Zone(r)->Epaisseur - epaisseur) > 0.0006;
    if (!change)
        return false;
    // the header given back unchanged refuses a locked template and takes
    // the undo step the thickness then shares
    c->DefinirEntete(c->Entete());
    for (const report::TxRefZone& r : zones)
        c->Zone(r)->Epaisseur = epaisseur;
    // The widths are written directly into the zones, so the change is announced here, once for
    // the whole group.
    if (c->OnChange())
        c->OnChange()();
    return true;
}

// Returns how many edits were made, 0 when n equals the current settings. Whether the zone is a
// frame is read from the zone itself, not from n.
int32_t AppliquerReglagesTrait(report::TxConcepteur* c, report::TxRefZone ref, const TxReglagesTrait& n)
{
    const report::TxZone* z = c ? c->Zone(ref) : nullptr;
    if (!EstTrait(z))
        throw report::ExReport(Traduire("Seuls un trait ou un cadre ont ces réglages"));
    const TxReglagesTrait a = ReglagesDeZone(z);
    int32_t compte = 0;
    if (n.Pas != a.Pas && DefinirEpaisseur(c, {ref}, EpaisseurDePas(n.Pas)))
        ++compte;
    // Looked up again because the thickness edit has gone through the designer since the first
    // lookup.
    z = c->Zone(ref);
    // One call sets both corners and double line, so changing both counts as one edit; the current
    // background is passed back to keep it. The branch for a line does the same with its end
    // points.
    if (a.EstCadre && (n.DoubleTrait != a.DoubleTrait || n.Arrondi != a.Arrondi)) {
        c->DefinirCadre(ref, n.Arrondi, n.DoubleTrait, z->Style.Fond);
        ++compte;
    } else if (!a.EstCadre && n.DoubleTrait != a.DoubleTrait) {
        c->DefinirTrait(ref, z->X, z->Y, z->X2, z->Y2, n.DoubleTrait);
        ++compte;
    }
    if (n.Couleur != a.Couleur) {
        c->DefinirStyle({ref}, report::TxStylePartiel::Aucun().AvecEncre(n.Couleur));
        ++compte;
    }
    return compte;
}

// Returns true only if something was edited; cancelling gives false. A missing designer or a zone
// that is neither line nor frame throws before any window is built.
bool TFProprietesTrait::Modifier(report::TxConcepteur* c, report::TxRefZone ref)
{
    if (!c)
        throw report::ExReport(Traduire("Réglages du trait : aucun concepteur"));
    const report::TxZone* zone = c->Zone(ref);
    if (!EstTrait(zone))
        throw report::ExReport(Traduire("Seuls un trait ou un cadre ont ces réglages"));
    const TxReglagesTrait avant = ReglagesDeZone(zone);

    auto f = std::make_unique<TxFenetrePied>(QApplication::activeWindow());
    f->setObjectName(QStringLiteral("ProprietesTrait"));
    f->setWindowTitle(avant.EstCadre ? Traduire("Cadre") : Traduire("Trait"));
    HabillerFenetre(f.get(), Hex(0xFFFFFF));
    const double k = PixelsParPouce(f.get()) / 96.0;
    // Sizes below are written for 96 pixels per inch and scaled here: at 144, k is 1.5 and K(320)
    // gives 480.
    const auto K = [k](int v) { return ArrondiPair(v * k); };
    f->setFixedSize(K(320), K(242));
    f->Regle = K(242 - 58 - 1);

    auto* titre = new QLabel(Traduire("Épaisseur"), f.get());
    titre->setObjectName(QStringLiteral("TitreEpaisseur"));
    QFont ft = titre->font();
    PoserPolice(ft, PoliceTitre(), 10, true, k);
    titre->setFont(ft);
    QPalette pt = titre->palette();
    pt.setColor(QPalette::WindowText, QColor(0x1B, 0x23, 0x2E));
    titre->setPalette(pt);
    titre->setGeometry(K(16), K(12), K(288), K(22));
    QRadioButton* pas[4];
    const char* const noms[4] = {"BoutonMinimum", "Bouton1pt", "Bouton2pt", "Bouton3pt"};
    // The button's index is the step itself, laid out two per row: step 3 lands at x = 160, y = 66
    // before scaling.
    for (int i = 0; i < 4; ++i) {
        pas[i] = new QRadioButton(LibellePas(i), f.get());
        pas[i]->setObjectName(QString::fromLatin1(noms[i]));
        pas[i]->setGeometry(K(16 + (i % 2) * 144), K(40 + (i / 2) * 26), K(136), K(22));
    }
    auto* caseDouble = new QCheckBox(Traduire("&Double trait"), f.get());
    caseDouble->setObjectName(QStringLiteral("CaseDouble"));
    caseDouble->setGeometry(K(16), K(96), K(136), K(22));
    auto* caseArrondi = new QCheckBox(Traduire("Coins a&rrondis"), f.get());
    caseArrondi->setObjectName(QStringLiteral("CaseArrondi"));
    caseArrondi->setGeometry(K(160), K(96), K(144), K(22));
    auto* libelleCouleur = new QLabel(Traduire("&Couleur"), f.get());
    libelleCouleur->setGeometry(K(16), K(134), K(80), K(22));
    auto* liste = new QComboBox(f.get());
    liste->setObjectName(QStringLiteral("ListeCouleur"));
    liste->setGeometry(K(100), K(130), K(204), K(30));
    liste->setIconSize(QSize(K(28), K(20)));
    libelleCouleur->setBuddy(liste);
    for (int i = 0; i < NombreCouleursTrait; ++i)
        liste->addItem(QIcon(Pastille(PalettesTrait[i].Rgb, K(20))), Traduire(PalettesTrait[i].Nom));

    pas[avant.Pas]->setChecked(true);
    caseDouble->setChecked(avant.DoubleTrait);
    caseArrondi->setChecked(avant.Arrondi);
    caseArrondi->setEnabled(avant.EstCadre);
    int32_t autre = -1;
    int32_t indice = IndiceCouleur(avant.Couleur);
    // A colour outside the palette gets its own last row, at index NombreCouleursTrait, so that
    // validating without touching the list keeps it.
    if (indice < 0) {
        autre = avant.Couleur;
        liste->addItem(QIcon(Pastille(autre, K(20))), LibelleAutreCouleur(autre));
        indice = NombreCouleursTrait;
    }
    liste->setCurrentIndex(indice);

    const TxBoutonsPied pied = PoserBoutonsPied(f.get(), K, K(320) - K(12), K(242 - 58) + K(12));
    pied.Annuler->setObjectName(QStringLiteral("BoutonAnnuler"));
    pied.Valider->setObjectName(QStringLiteral("BoutonValider"));
    f->SetTag(mrOk);
    CentrerFenetre(f.get());
    if (MontrerModal(f.get()) != mrOk)
        return false;

    // Starting from the settings first read means an unanswered control leaves its value as it
    // was.
    TxReglagesTrait n = avant;
    for (int i = 3; i >= 0; --i)
        if (pas[i]->isChecked()) {
            n.Pas = uint8_t(i);
            break;
        }
    n.DoubleTrait = caseDouble->isChecked();
    n.Arrondi = n.EstCadre && caseArrondi->isChecked();
    const int choix = liste->currentIndex();
    if (choix >= 0)
        n.Couleur = choix < NombreCouleursTrait ? PalettesTrait[choix].Rgb : choix == NombreCouleursTrait && autre >= 0 ? autre
                                                                                                                     : 0;
    // The window is destroyed before the edits run; everything needed from its controls is already
    // in n.
    f.reset();
    return AppliquerReglagesTrait(c, ref, n) > 0;
}

} // namespace zov
