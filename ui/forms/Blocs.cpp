/*
 * Lays out a form page in columns, each with its own x positions, widths and running Y. The row
 * helpers place a control at that Y and normally move it down one step, while PoserEnBloc and the
 * button helpers leave it alone. Aligner and Descendre move all the columns and open a new band.
 * Placed controls carry a ZovPanneau key made from layout, band and column, so those of one column
 * in one band share it.
 */
#include "ui/forms/Blocs.h"

#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/forms/Fiche.h"

#include <algorithm>

namespace zov {

namespace {

constexpr int PasOrdinaire = 30;
constexpr int ColonnesParBande = 16, BandesParOutil = 64;

// Panel keys apart from any other layout's in the process.
qint64 NouveauxPanneaux()
{
    static qint64 suivant = 0;
    // Each layout gets its own range of 16 * 64 = 1024 keys, the first starting at 1024, the
    // second at 2048.
    return (++suivant) * ColonnesParBande * BandesParOutil;
}
constexpr int HauteurLigne = 24;

// Qt frees the controls with the page they sit on.
template <class C>
C* Nouveau(QWidget* page)
{
    return new C(page);
}

} // namespace

TxBlocs::TxBlocs(QObject* proprio, QWidget* page, int nbColonnes, int largeur, int largeurEti)
    : FPanneaux(NouveauxPanneaux()), FProprio(proprio), FPage(page), FPas(PasOrdinaire)
{
    // At least one column, which last() below and the clamping in Col both rely on.
    const int n = std::max(1, nbColonnes);
    // The margins are 20 on each side and 20 between columns. For two columns in 701, w is (701 -
    // 60) / 2 = 320, at x 20 and 360.
    const int w = (largeur - 40 - (n - 1) * 20) / n;
    for (int i = 0; i < n; ++i) {
        TxColonneBloc c;
        c.X = 20 + i * (w + 20);
        c.Largeur = w;
        c.LargeurEti = largeurEti;
        c.XChamp = c.X + largeurEti + 8;
        c.LargeurChamp = w - largeurEti - 8;
        c.Y = 14;
        FColonnes << c;
    }
    // The last column takes what the division left over: in the same example, 701 - 360 - 20 =
    // 321.
    TxColonneBloc& der = FColonnes.last();
    der.Largeur = largeur - der.X - 20;
    der.LargeurChamp = der.Largeur - der.LargeurEti - 8;
}

TxBlocs::TxBlocs(QObject* proprio, QWidget* page, const QVector<TxColonneBloc>& colonnes, int pas)
    : FPanneaux(NouveauxPanneaux()), FProprio(proprio), FPage(page), FColonnes(colonnes), FPas(pas)
{
    // Col needs at least one column to clamp to.
    if (FColonnes.isEmpty())
        FColonnes << TxColonneBloc();
}

void TxBlocs::DefinirColonne(int colonne, int x, int largeur, int largeurEti)
{
    // Y and Dernier are kept, so a column can be reshaped partway down; controls already placed do
    // not move.
    TxColonneBloc& c = Col(colonne);
    c.X = x;
    c.Largeur = largeur;
    c.LargeurEti = largeurEti;
    c.XChamp = c.X + largeurEti + 8;
    c.LargeurChamp = c.Largeur - largeurEti - 8;
}

// An index out of range falls on the nearest column: of two, -1 gives the first and 5 the second.
TxColonneBloc& TxBlocs::Col(int colonne) { return FColonnes[std::clamp(colonne, 0, int(FColonnes.size()) - 1)]; }

const TxColonneBloc& TxBlocs::Col(int colonne) const
{
    return FColonnes[std::clamp(colonne, 0, int(FColonnes.size()) - 1)];
}

QVariant TxBlocs::Panneau(int colonne) const
{
    // From a base of 1024, band 2 and column 1 give 1024 + 32 + 1 = 1057. Bands beyond 63 share
    // the last one, and the clamping keeps a key from spilling into the next layout's range.
    return FPanneaux + std::min(FBande, BandesParOutil - 1) * ColonnesParBande + std::clamp(colonne, 0, ColonnesParBande - 1);
}

QWidget* TxBlocs::Marquer(int colonne, QWidget* controle) const
{
    if (controle)
        controle->setProperty("ZovPanneau", Panneau(colonne));
    return controle;
}

void TxBlocs::Groupe(int colonne, const QString& titre, QVector<QWidget*>* bloc)
{
    TxColonneBloc& c = Col(colonne);
    auto* e = Nouveau<TZov_Etiquette>(FPage);
    e->SetRole(TxRoleTexte::rtSurtitre);
    e->SetTexte(titre);
    xPlacer(Marquer(colonne, e), FPage, c.X, c.Y, c.Largeur, 18);
    auto* f = xPlacer(Marquer(colonne, Nouveau<TZov_Filet>(FPage)), FPage, c.X, c.Y + 18, c.Largeur, 7);
    if (bloc)
        *bloc << e << f;
    c.Y += FPas;
}

// Leaves Y where it is, so that the control it captions lands on the same row.
TZov_Etiquette* TxBlocs::Eti(int colonne, const QString& texte)
{
    TxColonneBloc& c = Col(colonne);
    auto* e = Nouveau<TZov_Etiquette>(FPage);
    e->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
    e->SetTexte(texte);
    Marquer(colonne, e);
    return xPlacer(e, FPage, c.X, c.Y, c.LargeurEti, HauteurLigne);
}

void TxBlocs::Poser(int colonne, QWidget* controle, const QString& texte, bool avancer, int largeur)
{
    if (!controle)
        return;
    TxColonneBloc& c = Col(colonne);
    if (!texte.isEmpty())
        Eti(colonne, texte);
    // The control may have been made under another parent, and the coordinates below are those of
    // the page.
    controle->setParent(FPage);
    if (auto* champ = qobject_cast<TZov_ChampBase*>(controle)) {
        // The caption stands at its left instead of its own title.
        champ->SetCompact(true);
        champ->SetTitre(QString());
        champ->SetMessage(QString());
    }
    xPlacer(Marquer(colonne, controle), FPage, c.XChamp, c.Y, largeur > 0 ? largeur : c.LargeurChamp, HauteurLigne);
    // Taken before Y moves, since Bas measures from the top of the last row. Without avancer, the
    // next control goes on this same row.
    c.Dernier = c.Y;
    if (avancer)
        c.Y += FPas;
}

void TxBlocs::PoserCase(int colonne, TZov_Case* caseACocher)
{
    if (!caseACocher)
        return;
    TxColonneBloc& c = Col(colonne);
    caseACocher->SetCocheADroite(true);
    // Two pixels lower and 22 high, the box ends level with a row of 24.
    xPlacer(Marquer(colonne, caseACocher), FPage, c.X, c.Y + 2, c.Largeur, 22);
    c.Dernier = c.Y;
    c.Y += FPas;
}

TZov_Champ* TxBlocs::Champ(int colonne, const QString& texte, int longueurMax, bool avancer)
{
    auto* ch = Nouveau<TZov_Champ>(FPage);
    if (longueurMax > 0)
        ch->SetLongueurMax(longueurMax);
    Poser(colonne, ch, texte, avancer);
    return ch;
}

TZov_Nombre* TxBlocs::Nombre(int colonne, const QString& texte, int decimales, bool avancer)
{
    auto* n = Nouveau<TZov_Nombre>(FPage);
    n->SetDecimales(decimales);
    Poser(colonne, n, texte, avancer);
    return n;
}

TZov_ListeDeroulante* TxBlocs::Liste(int colonne, const QString& texte)
{
    auto* l = Nouveau<TZov_ListeDeroulante>(FPage);
    Poser(colonne, l, texte, true);
    return l;
}

TZov_Case* TxBlocs::Case_(int colonne, const QString& texte)
{
    auto* c = Nouveau<TZov_Case>(FPage);
    c->SetLibelle(texte);
    PoserCase(colonne, c);
    return c;
}

// Moves neither Y nor Dernier: the caller makes room with Avancer or Descendre, and Bas does not
// count the block.
QWidget* TxBlocs::PoserEnBloc(int colonne, QWidget* controle, int hauteur, int largeur, int decalage) const
{
    const TxColonneBloc& c = Col(colonne);
    return xPlacer(Marquer(colonne, controle), FPage, c.X, c.Y + decalage, largeur > 0 ? largeur : c.Largeur, hauteur);
}

TxRangeeBoutons TxBlocs::RangeeBoutons(int colonne, int ecart, int decalage) const
{
    const TxColonneBloc& c = Col(colonne);
    return TxRangeeBoutons(FPage, c.X, c.Y + decalage, ecart, Panneau(colonne));
}

TZov_Bouton* TxBlocs::Bouton(int colonne, const char* nom, const QString& libelle, int largeur, TxGenreBouton genre,
                             int glyphe, int decalage) const
{
    return RangeeBoutons(colonne, 0, decalage).Ajouter(nom, libelle, largeur, genre, glyphe);
}

TZov_Bouton* TxRangeeBoutons::Ajouter(const char* nom, const QString& libelle, int largeur, TxGenreBouton genre,
                                      int glyphe)
{
    TZov_Bouton* b = AjouterBouton(FPage, libelle, FX, FY, largeur, genre);
    b->setObjectName(QString::fromLatin1(nom));
    b->SetGlyphe(glyphe);
    b->setProperty("ZovPanneau", FPanneau);
    // The row remembers where the next button goes: from x 20, a width of 100 and a gap of 8 lead
    // to 128.
    FX += largeur + FEcart;
    return b;
}

// Brings the columns level with the lowest: Y of 74 and 134 both become 134. The new band gives
// the controls that follow other keys than those above.
void TxBlocs::Aligner()
{
    int m = 0;
    for (const TxColonneBloc& c : FColonnes)
        m = std::max(m, c.Y);
    for (TxColonneBloc& c : FColonnes)
        c.Y = m;
    ++FBande;
}

void TxBlocs::Descendre(int pixels)
{
    for (TxColonneBloc& c : FColonnes)
        c.Y += pixels;
    ++FBande;
}

// Shifts one column within its band, so its key stays the same.
void TxBlocs::Avancer(int colonne, int pixels) { Col(colonne).Y += pixels; }

// Counts from the last row placed and not from Y, which leaves out the trailing step: a last row
// at 104 gives 128. The result is at least one row high.
int TxBlocs::Bas() const
{
    int b = HauteurLigne;
    for (const TxColonneBloc& c : FColonnes)
        b = std::max(b, c.Dernier + HauteurLigne);
    return b;
}

} // namespace zov
