// Whole lines of the document-lines sheet: inserting, deleting with the undo
// of the last deletion, moving, the line clipboard shared by every sheet of
// the process (never the system clipboard), line kinds and flags.
#include "core/Langue.h"
#include "core/Rtf.h"
#include "ui/forms/Feuille.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace zov {

namespace {

// The lines last copied (Donnee 0) and the keys of the columns of the sheet
// they came from, their cells indexed like these keys. Main thread only.
QVector<TxLigneFeuille> PressePapierLignes;
QStringList PressePapierCles;

constexpr int LignesMin = 30;

// The text makes a round trip through a QTextDocument. mergeCharFormat sets only the weight, so
// italics, colours and sizes inside the text stay as they were.
QString RtfEnGras(const QString& rtf)
{
    QTextDocument doc;
    LireDocumentRtf(rtf, doc);
    QTextCursor cur(&doc);
    cur.select(QTextCursor::Document);
    QTextCharFormat gras;
    gras.setFontWeight(QFont::Bold);
    cur.mergeCharFormat(gras);
    return EcrireDocumentRtf(doc);
}

} // namespace

int TZov_Feuille::PressePapierNbLignes() { return int(PressePapierLignes.size()); }

// Asks OnLigneProtegee about each line until one is refused, shows the reason it filled in and
// returns true. With no handler set, nothing is protected.
bool TZov_Feuille::LignesProtegees(int debut, int fin)
{
    if (!OnLigneProtegee)
        return false;
    const int premier = std::max(std::min(debut, fin), 0), dernier = std::min(std::max(debut, fin), NbLignes() - 1);
    for (int l = premier; l <= dernier; ++l) {
        QString raison;
        if (OnLigneProtegee(this, l, raison)) {
            Dire(raison, true);
            return true;
        }
    }
    return false;
}

void TZov_Feuille::InsererLigne(int ligne)
{
    if (FLectureSeule)
        return;
    QuitterSaisie();
    const int position = std::clamp(ligne, 0, NbLignes());
    TxLigneFeuille nouvelle = LigneVide();
    // It joins the group it is inserted into.
    if (position < NbLignes() && FLignes[position].Niveau > 0)
        nouvelle.Niveau = FLignes[position].Niveau;
    FLignes.insert(position, nouvelle);
    // FHauteurs is indexed like FLignes, so the insertion is mirrored here, with 0 for the new
    // line.
    FHauteurs.insert(position, 0);
    EffacerSelection();
    if (FLigne >= position)
        ++FLigne;
    SignalerModification(true);
}

void TZov_Feuille::SupprimerLignes(int debut, int fin)
{
    if (FLectureSeule)
        return;
    QuitterSaisie();
    const int premier = std::min(debut, fin);
    if (!EstLigne(premier))
        return;
    int dernier = std::min(std::max(debut, fin), NbLignes() - 1);
    // Lines deeper than the first one go with it. With levels 1, 2, 2, 1, deleting the first line
    // alone removes three and stops at the second level 1.
    while (EstLigne(dernier + 1) && FLignes[dernier + 1].Niveau > FLignes[premier].Niveau)
        ++dernier;
    // Tested after the range has grown, so a protected line inside a group blocks the whole
    // deletion, and before anything is changed.
    if (LignesProtegees(premier, dernier))
        return;
    // Only one deletion is remembered: this replaces the previous one.
    FAnnuleLignes = FLignes.mid(premier, dernier - premier + 1);
    FAnnuleIndex = premier;
    FLignes.remove(premier, dernier - premier + 1);
    FHauteurs.remove(premier, std::min<qsizetype>(dernier - premier + 1, FHauteurs.size() - premier));
    while (FLignes.size() < LignesMin)
        FLignes << LigneVide();
    FHauteurs.resize(FLignes.size());
    EffacerSelection();
    FLigne = std::clamp(FLigne, -1, NbLignes() - 1);
    SignalerModification(true);
}

void TZov_Feuille::PoserRangee(int index, const TxLigneFeuille& ligne)
{
    if (!EstLigne(index))
        return;
    TxLigneFeuille copie = ligne;
    // A line has one cell per column: with 3 columns, a line of 5 cells loses the last two and a
    // line of 2 gains an empty one.
    const int n = int(FColonnes.size());
    while (copie.Cellules.size() > n)
        copie.Cellules.removeLast();
    while (copie.Cellules.size() < n)
        copie.Cellules << QString();
    FLignes[index] = copie;
    LigneChangeeSeule(index);
    if (!FEnEdition || index != FLigne)
        return;
    // Outside the check of a cell, the editor shows the new text.
    if (FEnValidation) {
        ReplacerEditeur();
    } else {
        FermerEditeur();
        OuvrirEditeur();
    }
}

// Unlike InsererLigne, it does not call QuitterSaisie: an entry in progress goes on, so the
// current line and the editor must follow the shift.
void TZov_Feuille::InsererRangees(int position, const QVector<TxLigneFeuille>& rangees)
{
    if (rangees.isEmpty())
        return;
    position = std::clamp(position, 0, NbLignes());
    const int n = int(FColonnes.size());
    for (qsizetype i = 0; i < rangees.size(); ++i) {
        TxLigneFeuille copie = rangees[i];
        while (copie.Cellules.size() > n)
            copie.Cellules.removeLast();
        while (copie.Cellules.size() < n)
            copie.Cellules << QString();
        FLignes.insert(position + i, copie);
        FHauteurs.insert(std::min<qsizetype>(position + i, FHauteurs.size()), 0);
    }
    FHauteurs.resize(FLignes.size());
    const int k = int(rangees.size());
    if (FLigne >= position)
        FLigne += k;
    if (FAnnuleIndex >= position)
        FAnnuleIndex += k;
    EffacerSelection();
    MajBarre();
    ReplacerEditeur();
    update();
}

void TZov_Feuille::OterRangees(int debut, int fin)
{
    fin = std::min(fin, NbLignes() - 1);
    if (debut < 0 || fin < debut)
        return;
    const int k = fin - debut + 1;
    // The editor goes before its line does, while FLigne still points at it.
    if (FEnEdition && FLigne >= debut && FLigne <= fin)
        FermerEditeur();
    FLignes.remove(debut, k);
    FHauteurs.remove(debut, std::min<qsizetype>(k, FHauteurs.size() - debut));
    FHauteurs.resize(FLignes.size());
    if (FLigne > fin)
        FLigne -= k;
    else if (FLigne >= debut)
        FLigne = std::min(debut, NbLignes() - 1);
    if (FAnnuleIndex > fin)
        FAnnuleIndex -= k;
    else if (FAnnuleIndex >= debut)
        FAnnuleIndex = debut;
    EffacerSelection();
    MajBarre();
    ReplacerEditeur();
    update();
}

void TZov_Feuille::SupprimerPlage()
{
    int debut = -1, fin = -1;
    PlageLignes(debut, fin);
    // The protection is tested before the question, so nobody confirms a deletion that is then
    // refused for these lines. SupprimerLignes tests again, with the deeper lines added.
    if (debut < 0 || FLectureSeule || LignesProtegees(debut, fin))
        return;
    if (fin > debut && !ConfirmerSuppression(debut, fin))
        return;
    const int c = FColonne;
    SupprimerLignes(debut, fin);
    AllerA(std::min(debut, NbLignes() - 1), c == -1 ? 0 : c, false);
}

void TZov_Feuille::AnnulerSuppression()
{
    if (FAnnuleLignes.isEmpty() || FLectureSeule)
        return;
    QuitterSaisie();
    const int position = std::min(FAnnuleIndex, NbLignes());
    for (qsizetype i = 0; i < FAnnuleLignes.size(); ++i) {
        FLignes.insert(position + i, FAnnuleLignes[i]);
        FHauteurs.insert(position + i, 0);
    }
    FAnnuleLignes.clear();
    FAnnuleIndex = -1;
    EffacerSelection();
    FLigne = position;
    SignalerModification(true);
    AllerA(position, PremiereColonneModifiable(position), false);
    Dire(Traduire(QStringLiteral("Lignes rendues.")), false);
}

void TZov_Feuille::DeplacerLignes(int debut, int fin, int delta)
{
    if (FLectureSeule || delta == 0)
        return;
    // These follow the index, not the screen: bas is the first line of the block, haut the last.
    const int bas = std::min(debut, fin), haut = std::max(debut, fin);
    if (!EstLigne(bas) || haut > NbLignes() - 1)
        return;
    if ((delta < 0 && bas == 0) || (delta > 0 && haut == NbLignes() - 1))
        return;
    QuitterSaisie();
    const int c = FColonne;
    const bool selection = FSelDebut >= 0;
    const int n = haut - bas + 1;
    const QVector<TxLigneFeuille> bloc = FLignes.mid(bas, n);
    FLignes.remove(bas, n);
    // Counted in the list without the block. Of 10 lines, moving 2 to 4 by 1 gives position 3
    // among 7, so the block ends up on 3 to 5; a delta of 20 is capped at 7, giving 7 to 9.
    const int position = std::clamp(bas + delta, 0, NbLignes());
    for (int i = 0; i < n; ++i)
        FLignes.insert(position + i, bloc[i]);
    FHauteurs.resize(FLignes.size());
    if (selection) {
        FSelAncre = position;
        PoserSelection(position, position + n - 1);
        FColonne = -1;
        ChangerLigneCourante(position + n - 1);
    } else {
        ChangerLigneCourante(position);
    }
    SignalerModification(true);
    RendreVisible(FLigne);
    if (!selection && c != -1)
        AllerA(FLigne, c, false);
}

// Works on a read-only sheet too. Lines and column keys must be stored together, since
// CollerLignes matches cells through the keys.
void TZov_Feuille::CopierLignes()
{
    int debut = -1, fin = -1;
    PlageLignes(debut, fin);
    if (debut < 0)
        return;
    PressePapierLignes = FLignes.mid(debut, fin - debut + 1);
    for (TxLigneFeuille& l : PressePapierLignes)
        l.Donnee = 0;
    PressePapierCles.clear();
    for (const TxColonneFeuille& c : FColonnes)
        PressePapierCles << c.Cle;
}

void TZov_Feuille::CouperLignes()
{
    int debut = -1, fin = -1;
    PlageLignes(debut, fin);
    if (FLectureSeule || debut < 0)
        return;
    CopierLignes();
    const int c = FColonne;
    SupprimerLignes(debut, fin);
    AllerA(std::min(debut, NbLignes() - 1), c == -1 ? 0 : c, false);
}

// Inserts before the current range and overwrites nothing; without a range the lines go to the
// top.
void TZov_Feuille::CollerLignes()
{
    if (FLectureSeule || PressePapierLignes.isEmpty())
        return;
    QuitterSaisie();
    int debut = -1, fin = -1;
    PlageLignes(debut, fin);
    const int position = debut < 0 ? 0 : debut;
    // Cells follow the column keys, whatever the columns of the sheet copied from.
    QVector<int> source;
    for (const TxColonneFeuille& col : FColonnes) {
        int i = -1;
        // The first matching key wins. Copied keys A, B, C pasted into columns c, X, a give
        // sources 2, -1, 0, and -1 leaves an empty cell.
        for (int k = 0; k < PressePapierCles.size() && i < 0; ++k)
            if (PressePapierCles[k].compare(col.Cle, Qt::CaseInsensitive) == 0)
                i = k;
        source << i;
    }
    for (qsizetype n = 0; n < PressePapierLignes.size(); ++n) {
        // Copying the whole line keeps its kind, flags and level; only the cells are rebuilt.
        TxLigneFeuille l = PressePapierLignes[n];
        QStringList cellules;
        for (int i : source)
            cellules << (i >= 0 ? PressePapierLignes[n].Cellule(i) : QString());
        l.Cellules = cellules;
        l.Donnee = 0;
        FLignes.insert(position + n, l);
    }
    FHauteurs.resize(FLignes.size());
    EffacerSelection();
    FSelAncre = position;
    PoserSelection(position, position + int(PressePapierLignes.size()) - 1);
    FColonne = -1;
    ChangerLigneCourante(position);
    SignalerModification(true);
}

void TZov_Feuille::BasculerTypeLigne(TxTypeLigneFeuille type)
{
    if (FLectureSeule)
        return;
    QuitterSaisie();
    int debut = -1, fin = -1;
    PlageLignes(debut, fin);
    if (debut < 0 || LignesProtegees(debut, fin))
        return;
    // The first line decides for the whole range: if it already has this kind, all lines become
    // normal, otherwise all take the kind.
    const TxTypeLigneFeuille applique = FLignes[debut].TypeLigne == type ? lfNormale : type;
    const int designation = ColonneDesignation();
    const bool selection = FSelDebut >= 0;
    for (int l = debut; l <= fin; ++l) {
        TxLigneFeuille& ligne = FLignes[l];
        ligne.TypeLigne = applique;
        // Going back to normal restores neither cells cleared earlier nor the weight of the text.
        if (applique == lfNormale)
            continue;
        for (int c = 0; c < ligne.Cellules.size(); ++c)
            if (c != designation)
                ligne.Cellules[c].clear();
        // A title is bold; a plain-text title is painted bold.
        if (applique == lfTitre && EstRtf(ligne.Rtf))
            ligne.Rtf = RtfEnGras(ligne.Rtf);
    }
    SignalerModification(true);
    if (!selection && designation >= 0)
        AllerA(debut, designation, false);
}

void TZov_Feuille::RemiseSurGroupe()
{
    if (!OnRemiseGroupe) {
        BasculerTypeLigne(lfRemise);
        return;
    }
    if (FLectureSeule)
        return;
    QuitterSaisie();
    int debut = -1, fin = -1;
    PlageLignes(debut, fin);
    if (debut < 0)
        return;
    OnRemiseGroupe(this, debut, fin, FSelDebut >= 0 && fin > debut);
}

void TZov_Feuille::BasculerDrapeau(bool TxLigneFeuille::*drapeau)
{
    int debut = -1, fin = -1;
    PlageLignes(debut, fin);
    if (debut < 0 || FLectureSeule)
        return;
    // The whole range takes the opposite of the first line's flag, so mixed lines end up alike:
    // true, false, true becomes false throughout.
    const bool valeur = !(FLignes[debut].*drapeau);
    for (int l = debut; l <= fin; ++l)
        FLignes[l].*drapeau = valeur;
    SignalerModification(true);
}

void TZov_Feuille::BasculerNonImprimable()
{
    int debut = -1, fin = -1;
    PlageLignes(debut, fin);
    if (debut < 0 || FLectureSeule)
        return;
    const bool valeur = !FLignes[debut].NonImprimable;
    QString refus;
    for (int l = debut; l <= fin; ++l) {
        QString raison;
        if (valeur && OnMasquageRefuse && OnMasquageRefuse(this, l, raison)) {
            if (refus.isEmpty())
                refus = raison;
            continue;
        }
        FLignes[l].NonImprimable = valeur;
    }
    SignalerModification(true);
    if (!refus.isEmpty())
        Dire(refus, true);
}

void TZov_Feuille::BasculerNonCompris() { BasculerDrapeau(&TxLigneFeuille::NonCompris); }

} // namespace zov
