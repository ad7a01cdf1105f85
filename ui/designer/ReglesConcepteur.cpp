/*
 * Computes, from the template, the selection and the current tool, what the designer window shows
 * and allows: geometry, cursors, texts and command states. Nothing is kept between calls, so a
 * result depends on the arguments and on what the report layer reads for them, such as image
 * files. Selections are first filtered by kind of zone, and the style, toolbar and menu functions
 * build on those filtered lists. A corner drag goes from RapportPoignee to ContraindreProportions,
 * whose corrected movement suits RectRetaille. AppliquerEpaisseur is the one function that acts on
 * the designer's model, and RendreApercuACote runs a template parsed from text.
 */
#include "ui/designer/ReglesConcepteur.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "report/preview/Apercu.h"
#include "report/preview/Peintre.h"
#include "report/templates/Catalogue.h"
#include "report/templates/Modele.h"
#include "report/templates/SourcesDecorees.h"
#include "report/templates/Versions.h"

#include <QLocale>

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace zov {

namespace {

// With handles numbered clockwise from the top left, the odd ones are corners: 1 top-left, 3
// top-right, 5 bottom-right, 7 bottom-left. The even ones sit in the middle of a side and move a
// single edge.
bool EstCoin(int32_t n) { return n == 1 || n == 3 || n == 5 || n == 7; }

// Looks a zone up with both indexes checked, so a reference that no longer matches the model gives
// null instead of reading past the end. The pointer still belongs to the block; do not keep it
// across a change of the model.
const report::TxZone* ZoneDe(const report::TxModele* modele, report::TxRefZone ref)
{
    if (!modele || ref.Bloc < 0 || ref.Zone < 0 || ref.Bloc >= int32_t(modele->Blocs.size()))
        return nullptr;
    const report::TxBloc& b = *modele->Blocs[size_t(ref.Bloc)];
    return ref.Zone < int32_t(b.Zones.size()) ? b.Zones[size_t(ref.Zone)].get() : nullptr;
}

} // namespace

int ArrondiPair(double valeur)
{
    // nearbyint rounds half to even in the default rounding mode
    return int(std::nearbyint(valeur));
}

TxEcranConcepteur TxEcranConcepteur::Creer(double echelle, int origineX, int origineY, double echelleEcran)
{
    TxEcranConcepteur e;
    e.Echelle = echelle;
    e.OrigineX = origineX;
    e.OrigineY = origineY;
    e.EchelleEcran = echelleEcran;
    return e;
}

int TxEcranConcepteur::Pixels(double valeur) const
{
    // A screen scale of zero or less counts as 1. Rounding comes after scaling: 3 design pixels at
    // 1.5 make 4.5, which goes to the even 4, while 5 make 7.5 and go to 8.
    return EchelleEcran > 0 ? ArrondiPair(valeur * EchelleEcran) : ArrondiPair(valeur);
}

int BornerZoom(int zoom) { return std::clamp(zoom, 50, 400); }

// Dots per inch times the zoom gives pixels per inch, and 25.4 turns that into pixels per
// millimetre: 96 dpi at 200 % gives about 7.56.
double EchellePour(double ppp, int zoom) { return ppp * zoom / 100.0 / 25.4; }

int ZoomPourLargeur(int pixels, double largeurMm, double ppp)
{
    if (pixels <= 0 || largeurMm <= 0 || ppp <= 0)
        return 100;
    // Rounded down so that the width still fits: 1000 pixels for 210 mm at 96 dpi give 125.99,
    // hence 125 %. The clamp comes last, so below 50 % the page stays wider than the space given.
    return BornerZoom(int(std::floor(pixels / (largeurMm * ppp / 25.4) * 100)));
}

// Works on the four edges rather than on position and size, so the edges a handle does not touch
// stay exactly where they were. A moved edge stops 0.5 mm short of the opposite one, so a drag
// that goes too far never turns the rectangle over. With X 10, width 20 and handle 8, a dx of 25
// asks for 35 but stops at 29.5, leaving a width of 0.5.
report::TxRectMm RectRetaille(const report::TxRectMm& r, int32_t n, double dx, double dy)
{
    double x = r.X, y = r.Y, d = r.Droite(), b = r.Bas();
    if (n == 1 || n == 7 || n == 8)
        x = std::min(x + dx, d - 0.5);
    if (n == 3 || n == 4 || n == 5)
        d = std::max(d + dx, x + 0.5);
    if (n == 1 || n == 2 || n == 3)
        y = std::min(y + dy, b - 0.5);
    if (n == 5 || n == 6 || n == 7)
        b = std::max(b + dy, y + 0.5);
    return report::TxRectMm::Creer(x, y, d - x, b - y);
}

// Turns a free corner drag into one that keeps the ratio q (width over height). The free result is
// computed first, the side that changed most in proportion leads, and the other follows from q.
// For 40 x 20 with q 2, handle 5 and a drag of (10, 2), the free size is 50 x 22: width leads with
// 25 % against 10 %, height becomes 25, and the drag returned is (10, 5).
void ContraindreProportions(const report::TxRectMm& r, int32_t n, double dx, double dy, double q, double& ndx, double& ndy)
{
    // Set before the early return, so a side handle, a ratio of 0 or an almost flat rectangle
    // leaves the drag as it was.
    ndx = dx;
    ndy = dy;
    const double W = r.Largeur, H = r.Hauteur;
    if (q <= 0.000001 || !EstCoin(n) || W <= 0.000001 || H <= 0.000001)
        return;
    const report::TxRectMm t = RectRetaille(r, n, dx, dy);
    double w = t.Largeur, h = t.Hauteur;
    if (std::abs(w - W) / W >= std::abs(h - H) / H)
        h = w / q;
    else
        w = h * q;
    // Raising a side to the 0.5 mm minimum recomputes the other from q. One pass in this order is
    // enough: if the width is still too small here, q is below 1, so the new height can only
    // exceed 0.5. With q 0.2, a height of 0.5 gives a width of 0.1, which then becomes 0.5 with a
    // height of 2.5.
    if (h < 0.5) {
        h = 0.5;
        w = 0.5 * q;
    }
    if (w < 0.5) {
        w = 0.5;
        h = 0.5 / q;
    }
    // Back from sizes to movements: on the left and top handles a rectangle grows when the pointer
    // moves in the negative direction, hence the reversed sign. Growing from 40 to 50 wide by
    // handle 1 gives an ndx of -10.
    ndx = (n == 1 || n == 7) ? W - w : w - W;
    ndy = (n == 1 || n == 3) ? H - h : h - H;
}

// A ratio is kept only for a single selected image dragged by a corner. The picture's own
// proportions come first, so a zone already distorted returns to them; the zone's present shape
// serves when the file gives none. The 0 returned otherwise is what ContraindreProportions takes
// as a free drag.
double RapportPoignee(const report::TxConcepteur& concepteur, report::TxRefZone ref, int32_t poignee, const QString& dossierImages)
{
    if (concepteur.Selection().size() != 1 || !EstCoin(poignee))
        return 0;
    const report::TxZone* z = concepteur.Zone(ref);
    if (!z || z->Sorte != report::szImage)
        return 0;
    const QString fichier = Rogner(z->Fichier);
    double rapport = 0;
    if (!fichier.isEmpty() && report::ProportionsImage(fichier, dossierImages, rapport) && rapport > 0)
        return rapport;
    if (z->Largeur > 0.000001 && z->Hauteur > 0.000001)
        return z->Largeur / z->Hauteur;
    return 0;
}

// For a line the handle number is ignored and the cursor follows the direction of the stroke. It
// counts as vertical or horizontal once one extent is at least twice the other: (10, 25) is
// vertical, (10, 15) is diagonal. A line with no length has no direction and gets the move cursor.
Qt::CursorShape CurseurPoignee(int32_t n, bool ligne, double dx, double dy)
{
    if (ligne) {
        if (std::abs(dx) < 0.000001 && std::abs(dy) < 0.000001)
            return Qt::SizeAllCursor;
        if (std::abs(dy) >= 2 * std::abs(dx))
            return Qt::SizeVerCursor;
        if (std::abs(dx) >= 2 * std::abs(dy))
            return Qt::SizeHorCursor;
        return dx * dy > 0 ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    switch (n) {
    case 1:
    case 5:
        return Qt::SizeFDiagCursor;
    case 2:
    case 6:
        return Qt::SizeVerCursor;
    case 3:
    case 7:
        return Qt::SizeBDiagCursor;
    case 4:
    case 8:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

Qt::CursorShape CurseurOutil(TxOutil outil)
{
    switch (outil) {
    case otTexte:
        return Qt::IBeamCursor;
    case otFormule:
    case otImage:
    case otTrait:
    case otCadre:
        return Qt::CrossCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Recognises the label drawn in place of a picture. With a measurer the label is rebuilt and
// compared by text, position and font size; without one, a looser test accepts a text that begins
// the zone's label and starts inside its rectangle. The comparison runs from label to text, so a
// label cut short still matches.
bool EstSubstitutImage(const report::TxPrimitive& p, const report::TxVueZone& vz, const report::TxZone* zone, report::IxMesure* mesure)
{
    // The empty text has to be refused here: every string starts with an empty one, so the looser
    // test below would accept it.
    if (p.Sorte != report::spTexte || p.Texte.isEmpty() || !zone)
        return false;
    if (mesure) {
        const report::TxPrimitive s = PrimitiveSubstitution(zone, vz.Rect, mesure);
        return s.Texte == p.Texte && std::abs(s.X - p.X) <= 0.000001 && std::abs(s.Y - p.Y) <= 0.000001
               && std::abs(s.Style.Taille - p.Style.Taille) <= 0.000001;
    }
    const report::TxRectMm& r = vz.Rect;
    return LibelleImageZone(zone).startsWith(p.Texte) && p.X >= r.X - 0.000001 && p.X <= r.Droite() + 0.000001
           && p.Y >= r.Y - 0.000001 && p.Y <= r.Bas() + 0.000001;
}

// Copies the view's primitives except the placeholders of readable pictures. The page returned is
// never null; without a view it is simply empty. Without a model no zone is found, so no label is
// removed.
std::unique_ptr<report::TxPageRendue> PageDuConcepteur(const report::TxVueConcepteur* vue, const report::TxModele* modele, report::IxMesure* mesure,
                                               const QString& dossierImages)
{
    auto page = std::make_unique<report::TxPageRendue>(1);
    if (!vue)
        return page;
    struct TxImageLue {
        const report::TxVueZone* Vue;
        const report::TxZone* Zone;
    };
    // Readability is settled once per image zone, before the loop on primitives, instead of once
    // for each primitive. The stored addresses point into the view's list, which must not change
    // before the page is built.
    QVector<TxImageLue> images;
    for (const report::TxVueZone& vz : vue->Zones) {
        if (vz.Sorte != report::szImage)
            continue;
        const report::TxZone* z = ZoneDe(modele, vz.Ref);
        if (z && !Rogner(z->Fichier).isEmpty() && report::ImageLisible(Rogner(z->Fichier), dossierImages))
            images.append({&vz, z});
    }
    page->Primitives.reserve(vue->Page.Primitives.size());
    for (const report::TxPrimitive& p : vue->Page.Primitives) {
        const bool substitut = std::any_of(images.begin(), images.end(), [&](const TxImageLue& i) {
            return EstSubstitutImage(p, *i.Vue, i.Zone, mesure);
        });
        if (!substitut)
            page->Primitives.append(p);
    }
    return page;
}

QString NomOutil(TxOutil outil)
{
    // Indexed by the value of TxOutil, so the order must follow the enumeration. OutilDuNom reads
    // the same names back and EtatsBarre uses them as keys; renaming one affects both.
    static const char* const noms[] = {"selection", "texte", "rubrique", "formule", "image", "trait", "cadre"};
    return outil <= otCadre ? QString::fromLatin1(noms[outil]) : QStringLiteral("selection");
}

// Compares without regard to case. An unknown name also writes the selection tool, so the output
// is usable even when the result is false.
bool OutilDuNom(const QString& nom, TxOutil& outil)
{
    for (int i = otSelection; i <= otCadre; ++i)
        if (nom.compare(NomOutil(TxOutil(i)), Qt::CaseInsensitive) == 0) {
            outil = TxOutil(i);
            return true;
        }
    outil = otSelection;
    return false;
}

// Brackets go round the field alone and the prefix stays outside: prefix A and field B with
// brackets give "A.[B]".
QString DesignationZone(const report::TxZone* zone)
{
    if (!zone)
        return {};
    QString d = zone->Crochets ? u'[' + zone->Champ + u']' : zone->Champ;
    if (!zone->Prefixe.isEmpty())
        d = zone->Prefixe + u'.' + d;
    return d;
}

QString NomBloc(const report::TxModele* modele, int32_t bloc)
{
    if (!modele || bloc < 0 || bloc >= int32_t(modele->Blocs.size()))
        return {};
    return modele->Blocs[size_t(bloc)]->Nom;
}

// The first source with something to say wins: a drawing tool, then the zone pointed at, then the
// block. The tool texts come before the model test because they do not need one. A reference that
// no longer finds its zone falls back to the block's text.
QString TexteAide(const report::TxModele* modele, report::TxRefZone ref, int32_t bloc, TxOutil outil)
{
    switch (outil) {
    case otTexte:
        return Traduire("Texte : cliquez dans un bloc et tapez ; cliquez ailleurs ou Entrée pour valider, Échap pour renoncer.");
    case otRubrique:
        return Traduire("Rubrique : glissez un champ de la palette Données dans un bloc.");
    case otFormule:
        return Traduire("Formule : cliquez dans un bloc pour écrire la formule de calcul.");
    case otImage:
        return Traduire("Image : cliquez dans un bloc pour choisir le fichier ; clic droit pour quitter le mode.");
    case otTrait:
        return Traduire("Trait : cliquez-glissez, autant de fois qu'il faut ; clic droit pour quitter le mode.");
    case otCadre:
        return Traduire("Cadre : cliquez-glissez, sur plusieurs blocs si besoin ; clic droit pour quitter le mode.");
    default:
        break;
    }
    if (!modele)
        return {};
    if (const report::TxZone* z = ref.Valide() ? ZoneDe(modele, ref) : nullptr) {
        QString t;
        switch (z->Sorte) {
        case report::szTexte:
            t = Format(Traduire("Texte « %s ». Clic droit : modifier le texte."), {z->Texte});
            break;
        case report::szChamp:
            t = Format(Traduire("Rubrique %s. Clic droit : formule de calcul."), {DesignationZone(z)});
            break;
        case report::szFormule:
            t = Traduire("Formule. Clic droit : modifier.");
            break;
        case report::szLigne:
            t = Traduire("Trait. Clic droit : épaisseur, double trait, couleur.");
            break;
        case report::szCadre:
            t = Traduire("Cadre. Clic droit : épaisseur, double trait, coins arrondis, couleur.");
            break;
        case report::szImage:
            t = Format(Traduire("Image %s. Clic droit : changer le fichier ou le champ. Un coin garde ses proportions "
                         "(Maj : les libère)."),
                       {LibelleImageZone(z)});
            break;
        case report::szCodeBarre:
            t = Format(Traduire("Code-barres %s."), {DesignationZone(z)});
            break;
        }
        return t + Format(Traduire(" (bloc %s)"), {NomBloc(modele, ref.Bloc)});
    }
    if (bloc >= 0)
        return Format(Traduire("Bloc %s."), {NomBloc(modele, bloc)});
    return {};
}

QString TexteJonction(const report::TxModele* modele, int32_t bloc, bool surLeBord)
{
    if (!modele || bloc < 0 || bloc >= int32_t(modele->Blocs.size()))
        return {};
    return surLeBord ? Format(Traduire("Glissez pour régler la hauteur du bloc %s."), {NomBloc(modele, bloc)})
                     : Format(Traduire("Bloc %s. Clic droit : non imprimé, sauts de page, bas de page."), {NomBloc(modele, bloc)});
}

// A negative zone index marks an error of the script itself, which has a line but no block to
// name.
QString TexteErreurFormule(const report::TxConcepteur& concepteur)
{
    if (!concepteur.EnErreur())
        return {};
    const report::TxErreurFormule e = concepteur.Erreur();
    if (e.Zone < 0)
        return Format(Traduire("Script, ligne %d : %s"), {e.Ligne, e.Message});
    return Format(Traduire("Formule fautive (bloc %s, ligne %d) : %s"), {e.Bloc, e.Ligne, e.Message});
}

QString TexteZoom(int zoom) { return Format(Traduire("Zoom %d %%"), {zoom}); }

QString TexteHorsBloc(int32_t nombre, const QString& detail)
{
    if (nombre <= 0)
        return {};
    if (nombre == 1)
        return Format(Traduire("Une zone est posée hors de son bloc (%s) : elle s'affiche dans le second mais s'imprime avec "
                        "le premier. Déplacez-la pour la rattacher au bloc où elle se trouve."),
                      {detail});
    return Format(Traduire("%d zones sont posées hors de leur bloc (%s) : elles s'affichent dans le second mais s'impriment "
                    "avec le premier. Déplacez-les pour les rattacher au bloc où elles se trouvent."),
                  {nombre, detail});
}

// Rounds to two decimals, then drops the useless end: 12.50 gives "12,5" and 12 gives "12". The
// loop looks for the point at each turn, which keeps it from eating the zero of "10". The test on
// "-0" covers tiny negative values that round to nothing.
QString TexteTaille(double taille)
{
    const double r = std::round(taille * 100) / 100;
    QString t = QString::number(r, 'f', 2);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    if (t == QStringLiteral("-0"))
        t = QStringLiteral("0");
    return t.replace(u'.', u',');
}

// Accepts a comma or a point, whatever the user's locale: "10,5" and "10.5" both give 10.5. The
// range is above 0 up to 400 included. On refusal the caller's value is left untouched.
bool TailleValide(const QString& texte, double* taille)
{
    QString t = Rogner(texte);
    t.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // The finite test is not redundant: a NaN compares false with everything, so it would get
    // through both range tests.
    if (!ok || !std::isfinite(v) || v <= 0 || v > 400)
        return false;
    if (taille)
        *taille = v;
    return true;
}

// The given label is used only if it was given for this code, or for no type in particular. Then
// comes the first matching type with a label, and last the code itself, so something can be shown
// even for an unknown type.
QString LibelleTypeEdition(const QString& code, const QString& typeDemande, const QString& libelleDonne,
                           const QVector<report::TxTypeEdition>& types)
{
    if (!libelleDonne.isEmpty() && (typeDemande.isEmpty() || typeDemande.compare(code, Qt::CaseInsensitive) == 0))
        return libelleDonne;
    for (const report::TxTypeEdition& t : types)
        if (t.Code.compare(code, Qt::CaseInsensitive) == 0 && !t.Libelle.isEmpty())
            return t.Libelle;
    return code;
}

// Keeps the order of the selection, which matters because callers take the first reference as the
// model for what they show. References without a zone are dropped, so a caller may look up the
// zone of a returned reference and use it directly, as long as the model has not changed.
report::TxRefsZones SelectionDeSortes(const report::TxConcepteur* concepteur, std::initializer_list<report::TxSorteZone> sortes)
{
    report::TxRefsZones refs;
    if (!concepteur || !concepteur->Modele())
        return refs;
    for (const report::TxRefZone& r : concepteur->Selection())
        if (const report::TxZone* z = concepteur->Zone(r); z && std::find(sortes.begin(), sortes.end(), z->Sorte) != sortes.end())
            refs.append(r);
    return refs;
}

report::TxRefsZones SelectionTextes(const report::TxConcepteur* c) { return SelectionDeSortes(c, {report::szTexte, report::szChamp, report::szFormule, report::szCodeBarre}); }
report::TxRefsZones SelectionTraits(const report::TxConcepteur* c) { return SelectionDeSortes(c, {report::szLigne, report::szCadre}); }
report::TxRefsZones SelectionFormatable(const report::TxConcepteur* c) { return SelectionDeSortes(c, {report::szChamp, report::szFormule}); }

bool StyleSelection(const report::TxConcepteur* concepteur, report::TxStyle& style)
{
    style = report::TxStyle();
    if (!concepteur || !concepteur->Modele())
        return false;
    const report::TxModele* m = concepteur->Modele();
    style.Police = m->PoliceParDefaut;
    style.Taille = m->TailleParDefaut;
    const report::TxRefsZones textes = SelectionTextes(concepteur);
    if (textes.isEmpty())
        return false;
    // Replaces the whole style, including the defaults set above, so a zone with a blank font or
    // no size needs them filled in again.
    style = concepteur->Zone(textes.first())->Style;
    if (Rogner(style.Police).isEmpty())
        style.Police = m->PoliceParDefaut;
    if (style.Taille <= 0)
        style.Taille = m->TailleParDefaut;
    return true;
}

double EpaisseurNiveau(int32_t niveau)
{
    if (niveau <= 0)
        return 0.1;
    // A point is 25.4 / 72 mm, rounded here to the thousandth: levels 1, 2 and 3 give 0.353, 0.706
    // and 1.058 mm.
    return std::round(niveau * 25.4 / 72 * 1000) / 1000;
}

bool AppliquerEpaisseur(report::TxConcepteur& concepteur, const report::TxRefsZones& refs, double epaisseur)
{
    return concepteur.DefinirEpaisseur(refs, epaisseur);
}

int32_t NiveauEpaisseur(double epaisseur)
{
    if (epaisseur <= 0)
        epaisseur = 0.3;
    int32_t meilleur = 0;
    for (int32_t n = 1; n <= 3; ++n)
        if (std::abs(EpaisseurNiveau(n) - epaisseur) < std::abs(EpaisseurNiveau(meilleur) - epaisseur))
            meilleur = n;
    return meilleur;
}

// A locked template disables the commands that edit, but the selection tool stays active so that
// zones can still be picked. The ticks on bold, italic and underline remain visible when locked,
// as they describe the selection rather than permit a change.
TxEtatsCommandes EtatsBarre(const report::TxConcepteur& c, TxOutil outil, bool apercuACote)
{
    TxEtatsCommandes e;
    const bool A = !c.Verrouille();
    e[QStringLiteral("annuler")].Actif = A && c.PeutAnnuler();
    e[QStringLiteral("retablir")].Actif = A && c.PeutRetablir();
    for (int i = otSelection; i <= otCadre; ++i) {
        // The reference points into the hash and may be invalid after the next insertion, so both
        // fields are set before another key is touched.
        TxEtatCommande& t = e[NomOutil(TxOutil(i))];
        t.Coche = i == outil;
        t.Actif = i == otSelection || A;
    }
    e[QStringLiteral("aligner")].Actif = A;
    e[QStringLiteral("script")].Actif = A;
    e[QStringLiteral("verrou")].Coche = !A;
    report::TxStyle style;
    const bool S = StyleSelection(&c, style);
    for (const char* nom : {"police", "taille", "gras", "italique", "souligne"})
        e[QString::fromLatin1(nom)].Actif = S && A;
    e[QStringLiteral("gras")].Coche = S && style.Gras;
    e[QStringLiteral("italique")].Coche = S && style.Italique;
    e[QStringLiteral("souligne")].Coche = S && style.Souligne;
    const bool selection = !c.Selection().isEmpty();
    e[QStringLiteral("encre")].Actif = A && selection;
    e[QStringLiteral("fond")].Actif = A && selection;
    e[QStringLiteral("apercuacote")].Coche = apercuACote;
    // Not idle lines: reading a missing key with [] inserts it with the default state, enabled and
    // unticked, so these commands are present in the result.
    e[QStringLiteral("ouvrir")];
    e[QStringLiteral("enregistrer")];
    e[QStringLiteral("apercu")];
    return e;
}

// Ticks describe the first zone of the matching kind, even when the selection mixes several.
// Submenu entries are left enabled, and it is their parent, such as mniEpaisseur or
// mniPositionTexte, that carries the condition on selection and lock.
TxEtatsCommandes EtatsMenus(const report::TxConcepteur& c, bool apercuACote)
{
    TxEtatsCommandes e;
    const bool L = c.Verrouille();
    const qsizetype N = c.Selection().size();
    const report::TxRefsZones T = SelectionTextes(&c), R = SelectionTraits(&c), F = SelectionFormatable(&c);
    report::TxStyle style;
    // The result is ignored because the style is filled in either way. Without a text zone it
    // holds defaults, which is why the position ticks below also test t.
    StyleSelection(&c, style);
    const auto poser = [&e](const char* nom, bool actif, bool coche = false) {
        e[QString::fromLatin1(nom)] = {actif, coche};
    };
    for (const char* nom : {"mniOuvrir", "mniEnregistrer", "mniEnregistrerSous", "mniImporter", "mniExporter",
                            "mniApercu", "mniQuitter", "mniRegle", "mniBarreEtat", "mniReperes", "mniZoom"})
        poser(nom, true);
    poser("mniRechargerApercu", true, true);
    poser("mniMiseEnPage", !L);
    poser("mniScript", !L);
    poser("mniAlignement", !L);
    poser("mniCodeBarre", !L);
    poser("mniRotation", false);
    poser("mniAnnuler", !L && c.PeutAnnuler());
    poser("mniRetablir", !L && c.PeutRetablir());
    poser("mniSupprimer", N > 0 && !L);
    poser("mniCouper", N > 0 && !L);
    poser("mniCopier", N > 0);
    poser("mniColler", !L);
    // Changing the depth takes exactly one zone, whereas deleting and cutting accept any number
    // above zero.
    poser("mniAvantPlan", N == 1 && !L);
    poser("mniArrierePlan", N == 1 && !L);
    poser("mniSelectionnerTout", c.Modele() && !c.Modele()->Blocs.empty());
    poser("mniVerrouille", true, L);
    poser("mniFormat", !F.isEmpty() && !L);
    const bool t = !T.isEmpty();
    poser("mniPositionTexte", t && !L);
    poser("mniPositionDefaut", true);
    poser("mniPositionGauche", true, t && style.Aligne == report::alGauche);
    poser("mniPositionCentre", true, t && style.Aligne == report::alCentre);
    poser("mniPositionDroite", true, t && style.Aligne == report::alDroite);
    poser("mniPositionHaut", true, t && style.AligneV == report::avHaut);
    poser("mniPositionMilieu", true, t && style.AligneV == report::avMilieu);
    poser("mniPositionBas", true, t && style.AligneV == report::avBas);
    const report::TxZone* f = F.isEmpty() ? nullptr : c.Zone(F.first());
    poser("mniDebordement", f && !L);
    poser("mniDebordementActiver", true, f && f->Deborde);
    poser("mniDebordementBas", true, f && f->BasDeBloc);
    poser("mniEpaisseur", !R.isEmpty() && !L);
    const report::TxZone* r = R.isEmpty() ? nullptr : c.Zone(R.first());
    // -1 equals none of the four levels, so no thickness is ticked when the selection has neither
    // line nor frame.
    const int32_t niveau = r ? NiveauEpaisseur(r->Epaisseur) : -1;
    static const char* const niveaux[] = {"mniEpaisseur0", "mniEpaisseur1", "mniEpaisseur2", "mniEpaisseur3"};
    for (int32_t i = 0; i < 4; ++i)
        poser(niveaux[i], true, niveau == i);
    poser("mniEpaisseurDouble", true, r && r->DoubleTrait);
    // Frames are filtered apart from R, whose first zone may be a line. With a line and then a
    // frame selected, the thickness tick comes from the line and the rounded corners from the
    // frame.
    const report::TxRefsZones cadres = SelectionDeSortes(&c, {report::szCadre});
    const report::TxZone* cadre = cadres.isEmpty() ? nullptr : c.Zone(cadres.first());
    poser("mniCoinsArrondis", cadre && !L, cadre && cadre->Arrondi > 0);
    poser("mniApercuACote", true, apercuACote);
    poser("mniVersions", !c.Fichier().isEmpty());
    return e;
}

bool ActifSansModele(const QString& nom)
{
    return nom == QLatin1String("ouvrir") || nom == QLatin1String("mniOuvrir") || nom == QLatin1String("mniQuitter");
}

int32_t DestinationAbandon(const QString& fichier)
{
    if (Rogner(fichier).isEmpty())
        return 0;
    return report::EstDossierAbandons(fichier) ? 2 : 1;
}

// The text promises what will become of the work, so d must be the value DestinationAbandon gives
// for the same file: 1 and 2 say where it can be found again, anything else says that it is lost.
// An unnamed template has no earlier version to mention, hence its separate wording.
QString QuestionAbandon(bool nomme, int32_t d)
{
    const QString sousSansNom = Traduire("« Paramétrages supprimés ▸ Sans nom » de la liste des paramétrages");
    QString t;
    if (nomme) {
        t = Traduire("Enregistrer d'abord les modifications ?") + QStringLiteral("\n\n")
            + Traduire("Oui : le paramétrage est enregistré ; sa version précédente est gardée (Paramétrage ▸ Versions… pour y "
                "revenir).")
            + u'\n';
        if (d == 1)
            t += Traduire("Non : le paramétrage précédent est gardé ; vos modifications resteront dans les versions ")
                 + Traduire("(Paramétrage ▸ Versions…, « abandonné le … »).");
        else if (d == 2)
            t += Traduire("Non : le paramétrage précédent est gardé ; vos modifications resteront dans les versions, sous ")
                 + sousSansNom + u'.';
        else
            t += Traduire("Non : le paramétrage précédent est gardé, les modifications sont perdues.");
        return t;
    }
    t = Traduire("Enregistrer d'abord ce nouveau paramétrage ?") + QStringLiteral("\n\n");
    if (d == 1)
        t += Traduire("Non : il est abandonné ; il reste dans les versions (Paramétrage ▸ Versions…, « abandonné le … »).");
    else if (d == 2)
        t += Traduire("Non : il est abandonné ; il reste dans les versions, sous ") + sousSansNom + u'.';
    else
        t += Traduire("Non : il est abandonné, et les modifications sont perdues (aucun dossier des modèles où les garder).");
    return t;
}

TxMessageBoite TexteAbandonImpossible(const QString& message)
{
    return {TxPhrase::DuProgramme(Traduire("Le travail abandonné n'a pas pu être gardé dans les versions : ") + message),
            TraduirePhrase("Quitter quand même (les modifications seront perdues) ?")};
}

// Control characters are replaced along with the reserved ones, one for one: "A/B: 1" gives "A_B_
// 1.modele".
QString NomExport(const QString& libelle)
{
    QString n = Rogner(libelle);
    for (QChar& c : n)
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = u'_';
    return n + QStringLiteral(".modele");
}

// Units are steps of 1024 with at most one decimal: 1536 gives "1,5 Ko" and 2048 gives "2 Ko". The
// unit is chosen before rounding, so one byte under a megabyte reads "1024 Ko". As French
// requires, 0 and 1 take the singular.
QString TailleVersion(qint64 octets)
{
    if (octets < 1024)
        return QString::number(octets) + (octets > 1 ? Traduire(" octets") : Traduire(" octet"));
    const auto un = [](double v) {
        QString t = QString::number(std::floor(v * 10 + 0.5) / 10, 'f', 1);
        if (t.endsWith(QStringLiteral(".0")))
            t.chop(2);
        return t.replace(u'.', u',');
    };
    if (octets < 1024 * 1024)
        return un(octets / 1024.0) + Traduire(" Ko");
    return un(octets / (1024.0 * 1024.0)) + Traduire(" Mo");
}

QString DateVersion(const QDateTime& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy")) + Traduire(" à ") + date.toString(QStringLiteral("HH:mm:ss"));
}

QString LibelleVersion(const report::TxVersion& v)
{
    return (v.Abandonnee ? Traduire("abandonné le ") : Traduire("remplacé le ")) + DateVersion(v.Date);
}

QString TexteNombreDifferences(int32_t n)
{
    if (n <= 0)
        return Traduire("Aucune différence : cette version est le paramétrage tel qu'il est maintenant.");
    if (n == 1)
        return Traduire("1 différence depuis cette version");
    return Format(Traduire("%d différences depuis cette version"), {n});
}

// Groups differences under headings, in the order in which each heading first appears, and keeps
// the original order within a group. Differences on block A, the script, then A again give A with
// two lines, then Script with one. The heading's text is the grouping key, so added and removed
// script lines come together.
QVector<TxLigneDifferences> LignesDifferences(const QVector<report::TxDifference>& differences)
{
    const auto titre = [](const report::TxDifference& d) -> QString {
        if (d.Sorte == report::sdEntete)
            return Traduire("Mise en page et en-tête");
        if (d.Sorte == report::sdLigneAjoutee || d.Sorte == report::sdLigneRetiree)
            return Traduire("Script");
        return Format(Traduire("Bloc « %s »"), {d.Bloc});
    };
    QStringList titres;
    for (const report::TxDifference& d : differences)
        if (!titres.contains(titre(d)))
            titres << titre(d);
    QVector<TxLigneDifferences> lignes;
    for (const QString& t : titres) {
        lignes.append({true, t});
        for (const report::TxDifference& d : differences) {
            if (titre(d) != t)
                continue;
            // Suite is the position where the label's text resumes; what comes before it is left
            // out under the heading.
            lignes.append({false, d.Libelle.mid(d.Suite)});
        }
    }
    return lignes;
}

QString TitreVersions(const QString& fichier, const QString& libelle, bool existe)
{
    if (report::EstDossierAbandons(fichier))
        return Traduire("Travail abandonné sans nom");
    return Traduire("Versions de « ") + libelle + Traduire(" »") + (existe ? QString() : Traduire(" (supprimé)"));
}

// The first obstacle found is the one reported, so the lasting ones come before the mere lack of a
// choice. The designer may be null, when the template is not open; the missing folder matters only
// then, and only if the file no longer exists. Whether versions exist merely selects the final
// wording.
QString Empechement(const QString& fichier, const QString& dossierModeles, const report::TxConcepteur* concepteur, bool existe,
                    bool versionChoisie, bool versions)
{
    if (report::EstDansOrigine(fichier, dossierModeles))
        return Traduire("Le paramétrage d'origine ne se modifie pas : enregistrez-le sous un autre nom.");
    if (concepteur && concepteur->Verrouille())
        return Traduire("Le paramétrage est verrouillé : on ne peut pas revenir à une version.");
    if (!concepteur && !existe && Rogner(dossierModeles).isEmpty())
        return Traduire("Le dossier des modèles manque : le paramétrage ne peut pas être recréé.");
    if (versionChoisie)
        return {};
    return versions ? Traduire("Choisissez une version.") : Traduire("Aucune version gardée : chaque Enregistrer garde la précédente ici.");
}

int32_t IssueListe(bool vide, bool choisi) { return choisi ? 0 : vide ? 2 : 1; }

double PasFleches(Qt::KeyboardModifiers touches)
{
    if (touches & Qt::ControlModifier)
        return 5;
    return touches & Qt::ShiftModifier ? 0.1 : 1;
}

TxOutil OutilApresEchap(TxOutil) { return otSelection; }

TxOutil OutilRestant(TxOutil outil) { return outil == otTrait || outil == otCadre ? outil : otSelection; }

QString FormatFeuilleConcepteur() { return QStringLiteral("application/x-zov-report-field"); }

QString FormatZonesConcepteur() { return QStringLiteral("application/x-zov-report-zones"); }

bool SuppressionADemander(bool selectionDeLApercu, int32_t nombre) { return selectionDeLApercu && nombre > 1; }

QString QuestionSupprimerDeLApercu(int32_t nombre, const QString& bloc)
{
    return Format(Traduire("Supprimer les %d zones du bloc « %s » ?"), {nombre, bloc}) + QStringLiteral("\r\n\r\n")
         + Traduire("Elles ont été sélectionnées par un clic sur le bloc dans l'aperçu à côté. ")
         + Traduire("Annuler (Ctrl+Z) les rendrait.");
}

bool ApercuPermis(TxGeste geste, bool enModale, bool occupe) { return geste == gAucun && !enModale && !occupe; }

// An interruption or an empty document replaces every other message, while truncation and "Voir"
// can share the band. A truncated render of 5 pages with three "Voir" shows the limit, the text of
// the last one, then "et 2 autres".
QString MessageApercu(const report::TxDocumentRendu* document, const QString& script)
{
    if (!document)
        return {};
    if (document->Interrompu)
        return report::MessageInterruption(document);
    if (document->NbPages() == 0)
        return Traduire("Aucune page : le script n'a rien imprimé.");
    QString m;
    if (document->Tronque)
        m = Format(Traduire("Aperçu limité à %d pages."), {document->NbPages()});
    int voir = 0;
    report::TxEvenement dernier;
    for (const report::TxEvenement& e : document->Journal().EnTableau())
        if (e.Sorte == report::seMessage && e.Cause == report::ceVoir) {
            ++voir;
            dernier = e;
        }
    if (voir > 0) {
        if (!m.isEmpty())
            m += u' ';
        m += report::TexteEvenement(dernier, script);
        if (voir > 1)
            m += Denombrer(voir - 1, QStringLiteral(" (et %d autre Voir : Aperçu avant impression ▸ Journal)"),
                           QStringLiteral(" (et %d autres Voir : Aperçu avant impression ▸ Journal)"));
    }
    return m;
}

void RendreApercuACote(const QString& texteModele, const report::TxContexteEdition& contexte,
                       std::unique_ptr<report::TxDocumentRendu>& document)
{
    // Emptied first, so if reading or preparing the template throws, the caller is left with no
    // document rather than the previous render.
    document.reset();
    // a copy of the text under design: the designer's own template never runs
    const std::unique_ptr<report::TxModele> modele = report::LireModeleTexte(texteModele);
    report::PreparerModele(modele.get());
    // The window's hook and the journal are removed from a copy, leaving the caller's context as
    // it was for a real print.
    report::TxContexteEdition c = contexte;
    c.RappelVoir = nullptr;
    c.Journal = nullptr;
    c.LimitePages = PagesApercuACote;
    const std::unique_ptr<report::TxImpression> impression = report::TxImpression::Depuis(modele.get(), c);
    impression->LimitePages = PagesApercuACote;
    impression->SansExecute = true;
    impression->AvecFonctionsAZero(report::FonctionsAttendues(modele.get()));
    try {
        document = impression->Imprimer(report::rdApercu);
    } catch (...) {
        // Must come before the rethrow: impression is destroyed on leaving the function, and the
        // pages already rendered would go with it. The caller therefore has to handle the
        // exception and may still show document.
        document = impression->PrendreDocumentInterrompu();
        throw;
    }
}

} // namespace zov
