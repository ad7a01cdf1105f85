/*
 * Lists and edits ranges with their ordered values, then lets the user type quantities for an
 * article's combinations. The list view supplies SQL, columns and deletion; the form copies a
 * record into its controls and row list, lets the grid change those rows through callbacks, and
 * writes a filtered copy back. The quantity dialog splits an article's combinations into rows and
 * columns, keeps the figures in a matrix, and refreshes a summary and an optional painted band
 * from it. In both grids the data lives outside the widget, so a change to the rows must be
 * followed by a row count update or a refresh. Open dialogs are chained through one shared pointer
 * and must be destroyed in reverse order of creation.
 */
#include "screens/20-catalogue/Gammes.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/catalogue/ListeArticles.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Tableau.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// Text that is not a whole number, or that overflows, gives 0. Callers treat 0 and below as no
// stored record: the form opens a new range and the list refuses to delete.
int32_t IdDe(const QString& cle)
{
    bool ok = false;
    const int32_t id = cle.toInt(&ok);
    return ok ? id : 0;
}

void ViderListeGammes() { TxReferences::Vider(QStringLiteral("gammes")); }

} // namespace

// ----- The list --------------------------------------------------------------------------------

TxVueGammes::TxVueGammes(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Gammes"));
    Construire();
}

// The aliases must match the field names used in DefinirColonnes and in the default sort. An
// article that carries the same range in both positions counts once, because the two tests are
// joined by OR within one count. The article column follows a comma and precedes FROM, so its text
// must bring neither.
QString TxVueGammes::SqlListe()
{
    return QStringLiteral("SELECT G.ID_GAMME, G.CODE, G.NOM, G.ORDRE, G.CODE_BARRE,  (SELECT COUNT(*) FROM GAMMES_LIGNES L "
                          "WHERE L.ID_GAMME = G.ID_GAMME) AS NB_LIGNES,")
         + TxListeArticles::ColonneSiComptes(QStringLiteral("SELECT COUNT(*) FROM ARTICLES A WHERE A.ID_GAMME_1 = "
                                                            "G.ID_GAMME OR A.ID_GAMME_2 = G.ID_GAMME"),
                                             QStringLiteral("NB_ARTICLES"))
         + QStringLiteral("  FROM GAMMES G");
}

void TxVueGammes::DefinirColonnes()
{
    // Starts from an empty set, so that a second call does not add the same columns twice.
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("CODE"), Traduire("Code"), tcTexte, 110, true, true);
    AjouterColonne(QStringLiteral("NOM"), Traduire("Nom"), tcTexte, 300, true, true);
    AjouterColonne(QStringLiteral("NB_LIGNES"), Traduire("Valeurs"), tcEntier, 90, true);
    AjouterColonne(QStringLiteral("NB_ARTICLES"), Traduire("Articles"), tcEntier, 90, true);
    AjouterColonne(QStringLiteral("ORDRE"), Traduire("Ordre"), tcEntier, 70, true);
    AjouterColonne(QStringLiteral("CODE_BARRE"), Traduire("Code-barres"), tcTexte, 140, false);
}

void TxVueGammes::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // Set after the inherited layout so that this sort is the one that remains. Ranges that share
    // an order number are then sorted by code: two ranges at 10 come out as COULEUR, TAILLE.
    Source()->DefinirTri({{QStringLiteral("ORDRE"), stCroissant}, {QStringLiteral("CODE"), stCroissant}});
}

QString TxVueGammes::NomSingulier() { return Traduire("gamme"); }
QString TxVueGammes::NomPluriel() { return Traduire("gammes"); }

bool TxVueGammes::SupprimerCle(const QString& cle)
{
    const int32_t id = IdDe(cle);
    // A key that gives no positive id returns false before anything is deleted or the choice list
    // is emptied.
    if (id <= 0)
        return false;
    TxGammes::Supprimer(id);
    // Done after the deletion, so a deletion that throws leaves the choice list as it was.
    ViderListeGammes();
    return true;
}

// ----- The form ---------------------------------------------------------------------------------

TxVueFicheGamme::TxVueFicheGamme(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche gamme"));
    QWidget* contenu = AjouterPage(this, Traduire("Général"), 900, 440, GlypheColis);

    FChCode = xPlacer(new TZov_Champ, contenu, 20, 16, 160, 72);
    FChCode->setObjectName(QStringLiteral("Code"));
    FChCode->SetTitre(Traduire("Code"));
    FChCode->SetObligatoire(true);
    FChCode->SetLongueurMax(8);
    FChCode->SetMajuscules(true);
    FChCode->SetMessage(Traduire("TAILLE, COULEUR…"));
    FChNom = xPlacer(new TZov_Champ, contenu, 200, 16, 280, 72);
    FChNom->setObjectName(QStringLiteral("Nom"));
    FChNom->SetTitre(Traduire("Nom"));
    // Not required: an empty name takes the code when saved.
    FChNom->SetLongueurMax(30);
    FNbOrdre = xPlacer(new TZov_Nombre, contenu, 500, 16, 100, 72);
    FNbOrdre->setObjectName(QStringLiteral("Ordre"));
    FNbOrdre->SetTitre(Traduire("Ordre"));
    FNbOrdre->SetDecimales(0);
    FNbOrdre->SetMaximum(999);
    FChCodeBarre = xPlacer(new TZov_Champ, contenu, 620, 16, 260, 72);
    FChCodeBarre->setObjectName(QStringLiteral("CodeBarre"));
    FChCodeBarre->SetTitre(Traduire("Code-barres"));
    FChCodeBarre->SetLongueurMax(20);
    FChCodeBarre->SetMessage(Traduire("Celui de la gamme elle-même, s'il y en a un"));
    FEtiLignes = xPlacer(new TZov_Etiquette, contenu, 20, 100, 860, 40);
    FEtiLignes->SetRole(TxRoleTexte::rtFaible);
    FEtiLignes->SetMultiligne(true);
    FEtiLignes->SetTexte(Traduire("Les valeurs de la gamme, dans l'ordre où elles se présentent : 35, 36, 37… ou Bleu, "
                                  "Rouge. Tabuler depuis la dernière cellule ouvre la ligne suivante. Une valeur portée par "
                                  "des documents, des tarifs ou du stock ne se retire plus."));
    FTabLignes = xPlacer(new TZov_Tableau, contenu, 20, 146, 860, 240);
    FTabLignes->setObjectName(QStringLiteral("Valeurs"));
    FTabLignes->SetLignesLibres(true);
    FTabLignes->SetMessageVide(Traduire("Aucune valeur : tapez un code."));
    TxColonneTableau code = ColonneTableau(QStringLiteral("CODE"), Traduire("Code"), 120, ceTexte);
    code.LongueurMax = 8;
    code.Majuscules = true;
    code.Fixe = true;
    code.Indice = Traduire("Code…");
    TxColonneTableau nom = ColonneTableau(QStringLiteral("NOM"), Traduire("Nom"), 300, ceTexte);
    nom.LongueurMax = 30;
    nom.Indice = Traduire("Vide : le code");
    TxColonneTableau cb = ColonneTableau(QStringLiteral("CB"), Traduire("Code-barres"), 180, ceTexte);
    cb.LongueurMax = 20;
    FTabLignes->DefinirColonnes({code, nom, cb});
    // The grid asks for each cell's text and hands back what was typed; FLignes is the only store
    // of values here. The column numbers used by LireCellule and EcrireCellule follow the order
    // given just above: 0 code, 1 name, 2 barcode.
    FTabLignes->OnLireCellule = [this](QObject*, int r, int c) { return LireCellule(r, c); };
    FTabLignes->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return EcrireCellule(r, c, v, m);
    };
    // Answers true only if a row was really added. When the last row is still blank
    // AssurerLigneVide adds nothing, so repeated tabbing cannot pile up blank rows.
    FTabLignes->OnNouvelleLigne = [this](QObject*) {
        const auto avant = FLignes.size();
        AssurerLigneVide();
        return FLignes.size() > avant;
    };
    FTabLignes->OnLigneVide = [this](QObject*, int r) { return LigneVide(r); };
    // The button follows the current row: it is off in consultation and on a blank row, where
    // there is nothing to remove.
    FTabLignes->OnLigneChangee = [this](QObject*, int r) { FBtRetirer->setEnabled(!Consultation() && !LigneVide(r)); };
    FBtRetirer = AjouterBouton(contenu, Traduire("Retirer la valeur"), 20, 396, 180, TxGenreBouton::gbDiscret);
    FBtRetirer->setObjectName(QStringLiteral("Retirer"));
    FBtRetirer->SetGlyphe(GlypheSupprimer);
    FBtRetirer->OnClick = [this](QObject*) { RetirerValeur(); };

    DefinirTailleNaturelle(920, 560);
    SurveillerControles(this);
}

// An index outside the list counts as blank, so callers can pass the grid's current row without
// checking it first. Only code and name are looked at, after trimming; the barcode does not count.
bool TxVueFicheGamme::LigneVide(int i) const
{
    if (i < 0 || i >= FLignes.size())
        return true;
    return Rogner(FLignes[i].Code).isEmpty() && Rogner(FLignes[i].Nom).isEmpty();
}

// Keeps one blank row at the end for typing, except in consultation. The row count is sent to the
// grid in every case, so this also serves after a removal. With three filled rows the list grows
// to four, and a second call leaves it at four.
void TxVueFicheGamme::AssurerLigneVide()
{
    if (!Consultation() && (FLignes.isEmpty() || !LigneVide(int(FLignes.size()) - 1)))
        FLignes.append(TxLigneGamme());
    FTabLignes->SetNbLignes(int(FLignes.size()));
}

QString TxVueFicheGamme::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FLignes.size())
        return {};
    switch (c) {
    case 0:
        return FLignes[r].Code;
    case 1:
        return FLignes[r].Nom;
    case 2:
        return FLignes[r].CodeBarre;
    default:
        return {};
    }
}

// False with a message is a refusal to show the user; false with an empty message means the cell
// does not exist. A successful write stores the trimmed text, restores the blank last row and
// marks the form as modified.
bool TxVueFicheGamme::EcrireCellule(int r, int c, const QString& valeur, QString& message)
{
    message.clear();
    if (r < 0 || r >= FLignes.size() || c < 0 || c > 2)
        return false;
    const QString texte = Rogner(valeur);
    // This reference is valid only until AssurerLigneVide runs below, since appending a row can
    // move the whole list in memory.
    TxLigneGamme& l = FLignes[r];
    if (c == 1) {
        l.Nom = texte;
    } else if (c == 2) {
        l.CodeBarre = texte;
    } else {
        const QString code = texte.toUpper();
        // An empty code is not compared, otherwise the blank last row would clash with any other
        // row that has no code yet. Typing "bleu" gives BLEU and is refused if another row already
        // holds it in any case.
        if (!code.isEmpty())
            for (int i = 0; i < FLignes.size(); ++i)
                if (i != r && FLignes[i].Code.compare(code, Qt::CaseInsensitive) == 0) {
                    message = Format(Traduire("La valeur %s existe déjà."), {code});
                    return false;
                }
        // Only a saved value can be in use, so new rows skip the lookup. Comparing the codes first
        // also spares it when the same code is typed again, and lets that pass even for a value in
        // use.
        if (l.Id > 0 && code != l.Code && TxGammes::UsagesLigne(l.Id) >= 1) {
            message = Traduire("Cette valeur est portée par des documents, des tarifs ou du stock : son code ne change plus.");
            return false;
        }
        l.Code = code;
    }
    // Typing in the blank last row has just filled it, so a new one may be needed below.
    AssurerLigneVide();
    FTabLignes->Rafraichir();
    MarquerModifiee();
    return true;
}

void TxVueFicheGamme::RetirerValeur()
{
    // Drops the edit in progress before the rows shift, so its text cannot land on the row that
    // moves up into this place.
    FTabLignes->AbandonnerSaisie();
    const int r = FTabLignes->LigneCourante();
    if (LigneVide(r))
        return;
    // The same usage test that freezes the code in EcrireCellule. A row added since the last save
    // has no id and goes without a lookup.
    if (FLignes[r].Id > 0 && TxGammes::UsagesLigne(FLignes[r].Id) > 0) {
        Alerter(TraduirePhrase("Cette valeur est portée par des documents, des tarifs ou du stock : elle ne se retire pas."));
        return;
    }
    FLignes.removeAt(r);
    // Brings the grid's row count back in line with FLignes, which has just lost a row.
    AssurerLigneVide();
    FTabLignes->Rafraichir();
    MarquerModifiee();
}

void TxVueFicheGamme::Charger(const QString& cle)
{
    const int32_t id = IdDe(cle);
    FG = id <= 0 ? TxGammes::Nouvelle() : TxGammes::Lire(id);
    FChCode->SetTexte(FG.Code);
    FChNom->SetTexte(FG.Nom);
    FNbOrdre->SetValeur(FG.Ordre);
    FChCodeBarre->SetTexte(FG.CodeBarre);
    // The code can be typed only while the range is new. Ecrire applies the same rule by ignoring
    // this field for an existing range.
    FChCode->SetLectureSeule(FG.Existant);
    FChCode->SetMessage(FG.Existant ? Traduire("Figé : les articles le portent") : Traduire("TAILLE, COULEUR…"));
    // The rows are edited in this copy; FG keeps the loaded ones until a save succeeds.
    FLignes = FG.Lignes;
    FTabLignes->AbandonnerSaisie();
    FTabLignes->SetLectureSeule(Consultation());
    AssurerLigneVide();
    FTabLignes->Rafraichir();
    FBtRetirer->setEnabled(false);
}

void TxVueFicheGamme::ApresChargement()
{
    // Consultation is known once the record is open: no blank line then.
    FTabLignes->SetLectureSeule(Consultation());
    if (Consultation() && !FLignes.isEmpty() && LigneVide(int(FLignes.size()) - 1))
        FLignes.removeLast();
    // Charger may have added a blank row before consultation was known. Once that row is gone,
    // this call adds none in consultation but still sends the grid its shorter row count.
    AssurerLigneVide();
    FTabLignes->Rafraichir();
    FBtRetirer->setEnabled(false);
}

bool TxVueFicheGamme::Valider()
{
    // Comes first so that a cell still being typed reaches FLignes before Ecrire reads it. If that
    // cell is refused, the save stops here.
    if (!FTabLignes->ValiderSaisie())
        return false;
    // The record's own id goes with the code so that a saved range can be told apart from another
    // one holding the same code.
    if (TxGammes::CodeExiste(Rogner(FChCode->Texte()), FG.Id)) {
        FChCode->Refuser(Traduire("Ce code est déjà attribué"));
        FChCode->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheGamme::Ecrire()
{
    // Works on a copy: FG and FLignes are replaced only after the save returns, so an exception
    // from it leaves both untouched.
    TxGamme g = FG;
    if (!g.Existant)
        g.Code = Rogner(FChCode->Texte());
    g.Nom = Rogner(FChNom->Texte());
    // The field gives a double and the record wants an integer; rounding avoids the loss that
    // truncation would cause if 12 were held as 11.999.
    g.Ordre = int32_t(std::lround(FNbOrdre->Valeur()));
    g.CodeBarre = Rogner(FChCodeBarre->Texte());
    g.Lignes.clear();
    // Leaves out the blank typing row, and any other blank one, while keeping the order of the
    // rest.
    for (int i = 0; i < FLignes.size(); ++i)
        if (!LigneVide(i))
            g.Lignes << FLignes[i];
    // A refusal writes nothing: the form keeps what the user typed.
    TxGammes::Enregistrer(g);
    ViderListeGammes();
    FG = g;
    // The grid continues from the rows as the save left them, in step with FG. Blank rows were
    // filtered out, so the typing row has to be added again just after.
    FLignes = g.Lignes;
    AssurerLigneVide();
    FTabLignes->Rafraichir();
    FChCode->SetTexte(FG.Code);
    FChCode->SetLectureSeule(true);
    FChCode->SetMessage(Traduire("Figé : les articles le portent"));
    return QString::number(FG.Id);
}

bool TxVueFicheGamme::SupprimerFiche()
{
    TxGammes::Supprimer(FG.Id);
    ViderListeGammes();
    return true;
}

QString TxVueFicheGamme::TitreFiche()
{
    return FG.Existant ? FG.Code + QStringLiteral("  -  ") + FG.Nom : Traduire("Nouvelle gamme");
}

QString TxVueFicheGamme::SousTitreFiche()
{
    // Counts filled rows only, so the blank typing row does not show in the subtitle: four rows
    // with the last one blank give 3.
    int n = 0;
    for (int i = 0; i < FLignes.size(); ++i)
        if (!LigneVide(i))
            ++n;
    return Format(TraduirePluriel(QStringLiteral("%d valeur"), QStringLiteral("%d valeurs"), n), {n});
}

TxObjet TxVueFicheGamme::Designation() { return TxObjet::La(Traduire("gamme")); }

QString TxVueFicheGamme::TitreOnglet() { return FG.Existant ? FG.Code : Traduire("Nouvelle gamme"); }

// ----- Quantities per combination ------------------------------------------------------------

QSize TailleQuantitesGamme(int nbColonnes, int nbLignes, bool avecInfo)
{
    // The band's 64 is added after the height is clamped, so it does not eat into the rows. Ten
    // rows give 10 * 26 + 270 = 530, or 594 with the band; twenty would give 790, are held to 640,
    // and reach 704 with it. For the width, twelve columns give 12 * 60 + 190 = 910 and fifteen
    // are held to 960, while the band needs at least 820.
    const int b = avecInfo ? 64 : 0;
    const int c = std::max(1, nbColonnes);
    int w = std::max(670, std::min(960, c * 60 + 190));
    if (avecInfo)
        w = std::max(820, w);
    const int h = std::max(420, std::min(640, nbLignes * 26 + 270) + b);
    return {w, h};
}

TxBandeInfoGamme::TxBandeInfoGamme(QWidget* parent) : QWidget(parent) {}

// Poser and Dire exclude each other: each clears what the other shows, because paintEvent draws a
// message alone whenever there is one.
void TxBandeInfoGamme::Poser(const QString& combo, const QString& quantite, const QVector<TxPanneauInfoGamme>& panneaux)
{
    FCombo = combo;
    FQuantite = quantite;
    FPanneaux = panneaux;
    FMessage.clear();
    update();
}

void TxBandeInfoGamme::Dire(const QString& message)
{
    FMessage = message;
    FPanneaux.clear();
    FCombo.clear();
    FQuantite.clear();
    update();
}

void TxBandeInfoGamme::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int ppp = PixelsParPouce(this);
    auto E = [ppp](int v) { return Echelle(v, ppp); };
    const QRect r = rect();
    // The plain surface goes first so that the corners outside the rounded shape are painted too.
    p.fillRect(r, VersQColor(Couleurs().Surface));
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath chemin;
    const qreal rayon = E(Mesures().RayonPetit);
    chemin.addRoundedRect(QRectF(r), rayon, rayon);
    p.fillPath(chemin, VersQColor(Couleurs().SurfaceSurvol));
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFont normale = PolicePour(Polices().Nom, Polices().Taille, false, ppp);
    const QFont grasse = PolicePour(Polices().Nom, Polices().Taille, true, ppp);
    const QFont petite = PolicePour(Polices().Nom, Polices().TaillePetite, false, ppp);
    const int ligne = ftLigneSeule | ftEllipse | Qt::AlignVCenter;
    if (!FMessage.isEmpty()) {
        p.setFont(normale);
        p.setPen(VersQColor(Couleurs().TexteFaible));
        EcrireTexte(p, FMessage, r.adjusted(E(12), 0, -E(12), 0), ligne | Qt::AlignLeft);
        return;
    }
    // Panels are placed from the right edge leftwards, the last one first, so they still read in
    // the caller's order. When the loop ends x is the left edge of the first panel, which bounds
    // the room for the combination's name. At a scale of 1, a band 900 wide with two panels of 180
    // gives 887, then 707, then 527.
    int x = r.right() - E(12);
    for (qsizetype i = FPanneaux.size() - 1; i >= 0; --i) {
        const TxPanneauInfoGamme& pn = FPanneaux[i];
        const int w = E(pn.Largeur < 1 ? 180 : pn.Largeur);
        x -= w;
        // A panel without a title draws nothing but has already taken its width, so it serves as a
        // gap between others.
        if (pn.Titre.isEmpty())
            continue;
        const QRect boite(x, r.top() + E(6), w, r.height() - E(12));
        p.setFont(petite);
        p.setPen(VersQColor(Couleurs().TexteFaible));
        EcrireTexte(p, pn.Titre, QRect(boite.left(), boite.top(), boite.width(), E(16)), ligne | Qt::AlignLeft);
        const QRect bas(boite.left(), boite.top() + E(16), boite.width(), boite.height() - E(16));
        p.setFont(grasse);
        // An alert wins when a panel is marked both alert and good.
        p.setPen(VersQColor(pn.Alerte ? Couleurs().Alerte : pn.Bon ? Couleurs().Succes : Couleurs().Texte));
        EcrireTexte(p, pn.Valeur, bas, ligne | Qt::AlignLeft);
        if (!pn.Detail.isEmpty()) {
            // The detail starts where the value ends. A value too long for its box is cut short
            // when drawn, so its width is capped at the box.
            const int fin = boite.left() + std::min(LargeurTexte(p, pn.Valeur), bas.width());
            p.setFont(petite);
            p.setPen(VersQColor(Couleurs().TexteFaible));
            EcrireTexte(p, pn.Detail, QRect(QPoint(fin + E(6), bas.top()), QPoint(boite.right() - E(8), bas.bottom())),
                        ligne | Qt::AlignLeft);
        }
    }
    const QRect zone(QPoint(r.left() + E(12), r.top()), QPoint(x - E(8), r.bottom()));
    p.setFont(grasse);
    p.setPen(VersQColor(Couleurs().Texte));
    EcrireTexte(p, FCombo, zone, ligne | Qt::AlignLeft);
    const int lc = LargeurTexte(p, FCombo);
    // The quantity is drawn only if the name leaves some room; otherwise the shortened name keeps
    // the whole zone.
    if (!FQuantite.isEmpty() && lc < zone.width()) {
        p.setFont(normale);
        p.setPen(VersQColor(Couleurs().TexteFaible));
        EcrireTexte(p, QStringLiteral(" · ") + FQuantite, zone.adjusted(lc, 0, 0, 0), ligne | Qt::AlignLeft);
    }
}

namespace {

// Head of the chain of living dialogs. Each one remembers the previous head in FPrecedente and
// puts it back when destroyed.
TxMatriceQuantites* MatriceOuverte = nullptr;

double ArrondiPair(double v, int decimales)
{
    // With two decimals 0.125 becomes 12.5, then 12, and gives 0.12, while 0.375 becomes 37.5,
    // then 38, and gives 0.38.
    const double f = std::pow(10.0, decimales);
    // Halves go to the even neighbour (the default rounding mode).
    return std::nearbyint(v * f) / f;
}

// Avant and Apres split a label at its first " / ": "36 / Bleu" gives "36" and "Bleu". With no
// separator, or one at the very start, Avant returns the whole label and Apres an empty text.
QString Avant(const QString& libelle)
{
    const qsizetype i = libelle.indexOf(QStringLiteral(" / "));
    return i <= 0 ? libelle : libelle.left(i);
}

QString Apres(const QString& libelle)
{
    const qsizetype i = libelle.indexOf(QStringLiteral(" / "));
    return i <= 0 ? QString() : libelle.mid(i + 3);
}

} // namespace

TxMatriceQuantites* TxMatriceQuantites::Courante() { return MatriceOuverte; }

TxMatriceQuantites::TxMatriceQuantites(int32_t idArticle, const QString& libelle, int decimales,
                                       const TxInfoCaseGamme& info)
    : FDecimales(std::clamp(decimales, 0, 20)), FInfo(info)
{
    // Joins the chain before the early return below, since the destructor leaves it in every case,
    // even when no dialog was built.
    FPrecedente = MatriceOuverte;
    MatriceOuverte = this;
    const QVector<TxCombinaisonArticle> combinaisons = TxCombinaisonsArticle::Lire(idArticle);
    if (combinaisons.isEmpty())
        return;
    for (const TxCombinaisonArticle& c : combinaisons) {
        // Builds the two axes from the flat list, keeping each id once in order of first
        // appearance. The combinations 36 / Bleu, 36 / Rouge and 37 / Bleu give rows 36 and 37 and
        // columns Bleu and Rouge.
        if (std::none_of(FLig1.begin(), FLig1.end(), [&](const TxCombinaisonArticle& l) { return l.Id1 == c.Id1; })) {
            TxCombinaisonArticle l = c;
            // Without a second range the label is kept whole, so a value whose own name contains
            // the separator is not cut.
            l.Libelle = c.Id2 == 0 ? c.Libelle : Avant(c.Libelle);
            FLig1 << l;
        }
        // An article with a single range leaves FLig2 empty, and the grid then has one quantity
        // column.
        if (c.Id2 > 0
            && std::none_of(FLig2.begin(), FLig2.end(), [&](const TxCombinaisonArticle& l) { return l.Id2 == c.Id2; })) {
            TxCombinaisonArticle l = c;
            l.Libelle = Apres(c.Libelle);
            FLig2 << l;
        }
    }
    // Sized once both axes are complete. There is at least one value column, so a single-range
    // article stores its quantities in column 0 of the matrix.
    FQ = QVector<QVector<double>>(FLig1.size(), QVector<double>(NbColonnesValeurs(), 0.0));

    // Must equal the height TailleQuantitesGamme adds for the band. The grid's height subtracts
    // it, which leaves the same grid with or without the band: 420 - 140 and 484 - 64 - 140 both
    // give 280.
    const int b = FInfo ? 64 : 0;
    const QSize t = TailleQuantitesGamme(int(FLig2.size()), int(FLig1.size()), bool(FInfo));
    const int w = t.width(), h = t.height();
    FForm = CreerFenetreDialogue(Format(Traduire("Quantités par gamme - %s"), {libelle}), w, h);
    const int ppp = PixelsParPouce(FForm);
    auto E = [ppp](int v) { return Echelle(v, ppp); };
    FEti = AjouterEtiquette(FForm, QString(), 20, 12, w - 40, TxRoleTexte::rtFaible);
    FEti->setGeometry(E(20), E(12), E(w - 40), E(40));
    FTab = new TZov_Tableau(FForm);
    FTab->setObjectName(QStringLiteral("Quantites"));
    FTab->setGeometry(E(20), E(60), E(w - 40), E(h - b - 140));
    FTab->SetLignesLibres(false);
    FTab->SetEntreeAvance(true);
    QVector<TxColonneTableau> colonnes;
    // Grid column 0 holds the row's label and cannot be typed in, so grid column c is matrix
    // column c - 1 throughout this class.
    TxColonneTableau g1 = ColonneTableau(QStringLiteral("G1"), QString(), 120, ceFige);
    g1.Fixe = true;
    colonnes << g1;
    if (FLig2.isEmpty()) {
        TxColonneTableau q = ColonneTableau(QStringLiteral("Q"), Traduire("Quantité"), 90, ceNombre);
        q.Decimales = FDecimales;
        q.Droite = true;
        colonnes << q;
    } else {
        for (const TxCombinaisonArticle& l : FLig2) {
            TxColonneTableau q = ColonneTableau(QStringLiteral("G2_") + QString::number(l.Id2), l.Libelle, 60, ceNombre);
            q.Decimales = FDecimales;
            q.Droite = true;
            colonnes << q;
        }
    }
    FTab->DefinirColonnes(colonnes);
    FTab->SetNbLignes(int(FLig1.size()));
    FTab->OnLireCellule = [this](QObject*, int r, int c) { return LireCellule(r, c); };
    FTab->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return EcrireCellule(r, c, v, m);
    };
    if (FInfo) {
        FBande = new TxBandeInfoGamme(FForm);
        FBande->setObjectName(QStringLiteral("Bande"));
        FBande->setGeometry(E(20), E(h - b - 70), E(w - 40), E(52));
        // Moving to a cell shows its stored quantity, while each keystroke passes the unfinished
        // text so the band can follow before the cell is written.
        FTab->OnCelluleChangee = [this](QObject*, int r, int c) { MajInfo(r, c, QString(), false); };
        FTab->OnFrappe = [this](QObject*, int r, int c, const QString& t) { MajInfo(r, c, t, true); };
    }
    TZov_Bouton* annuler = AjouterBouton(FForm, Traduire("Annuler"), w - 250, h - 64, 110, TxGenreBouton::gbSecondaire);
    annuler->setObjectName(QStringLiteral("Annuler"));
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* valider = ToucheEnregistrer(AjouterBouton(FForm, Traduire("Valider"), w - 130, h - 64, 110, TxGenreBouton::gbPrimaire));
    valider->setObjectName(QStringLiteral("Valider"));
    // Closes through code rather than a modal result, unlike the cancel button: the cell being
    // typed must be accepted first, and a refused one keeps the dialog open.
    valider->OnClick = [this](QObject*) {
        if (FTab->ValiderSaisie())
            FForm->done(mrOk);
    };
    FForm->OnMontre = [this] { FTab->setFocus(); };
    MajResume();
    MajInfo(-1, -1, QString(), false);
}

// Putting back the previous head is right only if the innermost dialog goes first, which holds for
// objects on the stack. Deleting the window also deletes the grid and band, which are its
// children; with no combination it is null and the delete does nothing.
TxMatriceQuantites::~TxMatriceQuantites()
{
    MatriceOuverte = FPrecedente;
    delete FForm;
}

// Gives 0 for the label column, for a column out of range, and for an article with a single range,
// where 0 stands for no second value.
int32_t TxMatriceQuantites::Id2De(int colonne) const
{
    return FLig2.isEmpty() || colonne < 1 || colonne > FLig2.size() ? 0 : FLig2[colonne - 1].Id2;
}

QString TxMatriceQuantites::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FLig1.size())
        return {};
    if (c == 0)
        return FLig1[r].Libelle;
    // A quantity of 0 shows as an empty cell, so the user sees only what was ordered.
    if (c < 1 || c > FQ[r].size() || FQ[r][c - 1] == 0)
        return {};
    return FormaterDecimales(FQ[r][c - 1], FDecimales);
}

bool TxMatriceQuantites::LireNombre(const QString& texte, double& valeur) const
{
    QString t = Rogner(texte);
    // Removes ordinary, no-break and narrow no-break spaces, then reads a comma as the decimal
    // point: "1 234,5" gives 1234.5. Empty text is a valid 0, which lets the user clear a cell.
    // The finite test is needed because the conversion also accepts "inf" and "nan".
    t.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F));
    t.replace(u',', u'.');
    if (t.isEmpty()) {
        valeur = 0;
        return true;
    }
    bool ok = false;
    valeur = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(valeur);
}

bool TxMatriceQuantites::EcrireCellule(int r, int c, const QString& texte, QString& message)
{
    message.clear();
    if (r < 0 || r >= FLig1.size() || c < 1 || c > FQ[r].size())
        return false;
    double v = 0;
    if (!LireNombre(texte, v)) {
        message = Traduire("Un nombre est attendu.");
        return false;
    }
    if (v < 0) {
        message = Traduire("Une quantité n'est pas négative.");
        return false;
    }
    // Rounded before it is stored, so the total adds the same figures the cells show. With no
    // decimals 0.4 becomes 0 and the cell empties. The summary and the band read the matrix, so
    // they are refreshed only after this line.
    FQ[r][c - 1] = ArrondiPair(v, FDecimales);
    MajResume();
    MajInfo(r, c, QString(), false);
    if (FTab)
        FTab->Rafraichir();
    return true;
}

void TxMatriceQuantites::MajResume()
{
    int n = 0;
    double total = 0;
    // Only quantities above 0 count as combinations: cells of 2 and 3 among zeros give a total of
    // 5 over 2 combinations.
    for (const auto& rangee : FQ)
        for (double q : rangee)
            if (q > 0) {
                ++n;
                total += q;
            }
    if (!FEti)
        return;
    if (n == 0)
        FEti->SetTexte(Traduire("Tapez une quantité dans chaque case voulue : une ligne de devis par case, à son tarif."));
    else
        FEti->SetTexte(Format(Traduire("%s en %s : une ligne de devis par combinaison, chacune au tarif de sa gamme."),
                              {FormaterDecimales(total, FDecimales),
                               Format(TraduirePluriel(QStringLiteral("%d combinaison"), QStringLiteral("%d combinaisons"), n),
                                      {n})}));
}

void TxMatriceQuantites::MajInfo(int r, int c, const QString& texte, bool frappe)
{
    if (!FBande || !FInfo)
        return;
    if (r < 0 || r >= FLig1.size() || c < 1 || c > FQ[r].size()) {
        FBande->Dire(Traduire("Placez-vous sur une case : son prix, sa marge et son stock s'affichent ici."));
        return;
    }
    const int32_t id2 = Id2De(c);
    QString libelle = FLig1[r].Libelle;
    if (id2 > 0)
        libelle += QStringLiteral(" / ") + FLig2[c - 1].Libelle;
    // Starts from the stored quantity, and the typed text replaces it only if it reads as a number
    // of 0 or more. A lone "-" in mid-typing therefore leaves the band on the stored figure.
    // Nothing is written to the matrix here.
    double q = FQ[r][c - 1];
    if (frappe) {
        double v = 0;
        if (LireNombre(texte, v) && v >= 0)
            q = v;
    }
    QVector<TxPanneauInfoGamme> panneaux;
    // The panels come from the caller's function, which may throw. The reason is shown in the
    // band, so the user can go on typing quantities without the prices.
    try {
        panneaux = FInfo(FLig1[r].Id1, id2, q);
    } catch (const std::exception& e) {
        FBande->Dire(PhraseAvecRaison(libelle, TexteException(e)));
        return;
    }
    FBande->Poser(libelle, q > 0 ? FormaterDecimales(q, FDecimales) : QString(), panneaux);
}

QVector<TxQuantiteGamme> TxMatriceQuantites::Quantites() const
{
    QVector<TxQuantiteGamme> r;
    // Id2De expects a grid column, hence j + 1. A 4 in the second row and first column gives that
    // row's first id, the first column's second id and 4.
    for (int i = 0; i < FQ.size(); ++i)
        for (int j = 0; j < FQ[i].size(); ++j)
            if (FQ[i][j] > 0)
                r << TxQuantiteGamme{FLig1[i].Id1, Id2De(j + 1), FQ[i][j]};
    return r;
}

bool TxMatriceQuantites::Executer(QVector<TxQuantiteGamme>& quantites)
{
    // Emptied first, so a cancelled dialog leaves no earlier quantities with the caller. The
    // emptiness test comes before the modal call, which therefore does not receive a null window.
    quantites.clear();
    if (Vide() || MontrerModal(FForm) != mrOk)
        return false;
    quantites = Quantites();
    return true;
}

bool SaisirQuantitesParGamme(int32_t idArticle, const QString& libelle, int decimales,
                             QVector<TxQuantiteGamme>& quantites, const TxInfoCaseGamme& info)
{
    quantites.clear();
    // Living on the stack, the dialog is destroyed and the previous one becomes current again on
    // every way out, an exception included.
    TxMatriceQuantites m(idArticle, libelle, decimales, info);
    return m.Executer(quantites);
}

} // namespace zov
