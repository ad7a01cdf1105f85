// Prices and cells of the rows: the tariff of a line and where its price
// comes from, F8 and the group discount, the VAT under the sales category,
// composed articles and their components, frozen and cost cells, article
// proposals and the stock hint under the sheet.
#include "ui/editor/Editeur.h"
#include "core/Echecs.h"

#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "core/Types.h"
#include "core/ValeursSql.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/Stocks.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/StockPiece.h"
#include "data/documents/TarifPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/foundation/Dialogues.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/MessagesErreur.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// Keeps the price, discount, VAT, account and cost cells of the rows in step with the lines in
// FPiece. A change is made on the TxLigneVente, its cells are rewritten, and Recalculer brings the
// totals up to date. OriginePrix tells where a price comes from: MANUEL marks a typed one, which
// the tariff leaves alone until the mark is cleared. For composed articles, values go down from
// the header to the components, then ResumerCompose brings their summary back up, so it runs after
// the components are settled. The customer's family, the VAT of the sales category and the stock
// readings are kept between calls.
bool Est(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

} // namespace

// ----- Tariff of a line

QString TxVueFicheDevis::FamilleDuClient()
{
    if (FPiece.IdTiers != FFamilleClientId) {
        // The customer is noted before the reading, so a failure leaves an empty family and is not
        // retried for every line; the next change of customer reads again.
        FFamilleClientId = FPiece.IdTiers;
        try {
            FFamilleClient = TxPiecesVente::FamilleClient(FPiece.IdTiers);
        } catch (const std::exception&) {
            FFamilleClient.clear();
        }
    }
    return FFamilleClient;
}

bool TxVueFicheDevis::AppliquerTarifLigne(int r, int colonne)
{
    if (FPiece.EstAchat() || r < 0 || r >= FPiece.Lignes.size())
        return false;
    TxLigneVente& l = FPiece.Lignes[r];
    // A false result means that no tariff was applied and that no cell was touched. On true, the
    // discount, cost and tariff cells are written here, but the unit price cell is left to the
    // caller.
    if (!FPiece.AppliquerTarif(l, FamilleDuClient()))
        return false;
    FPiece.AppliquerTarifPeinture(r, l);
    // colonne is the column being typed in: with clRemise the discount cell is not written over,
    // and -1 spares none.
    if (colonne != clRemise && r < FeLignes->NbLignes())
        FeLignes->PoserCellule(r, clRemise, l.Remise != 0 ? TexteNombre(clRemise, l.Remise, FDecimalesPrix) : QString());
    MajCouts(r, -1);
    MajCelluleTarif(r);
    RafraichirJeton(r);
    return true;
}

bool TxVueFicheDevis::TarifDonneAutrePrix(int r)
{
    if (FPiece.EstAchat() || r < 0 || r >= FPiece.Lignes.size())
        return false;
    TxLigneVente copie = FPiece.Lignes[r];
    // The comparison runs on a copy without its origin, so a typed price can be compared too and
    // the real line keeps its own. A typed 10.50 against a tariff of 10.5 gives false, against
    // 10.6 gives true; the tolerance absorbs rounding in the double.
    copie.OriginePrix.clear();
    if (!FPiece.AppliquerTarif(copie, FamilleDuClient()))
        return false;
    return std::fabs(copie.PrixUnitaireHt.VersDouble() - FPiece.Lignes[r].PrixUnitaireHt.VersDouble()) > 0.00001;
}

void TxVueFicheDevis::MarquerPrixTape(int r)
{
    if (r < 0 || r >= FPiece.Lignes.size())
        return;
    TxLigneVente& l = FPiece.Lignes[r];
    // The price itself is not changed. The origin keeps later tariff passes off the line, and the
    // fixed detail text spares DetailTarifLigne from working one out.
    l.OriginePrix = QStringLiteral("MANUEL");
    l.IdTarifApplique = 0;
    l.DetailTarif = Traduire("Tapé");
    MajCelluleTarif(r);
}

QString TxVueFicheDevis::DetailTarifLigne(int r)
{
    if (r < 0 || r >= FPiece.Lignes.size())
        return {};
    TxLigneVente& l = FPiece.Lignes[r];
    if (!l.EstArticle() || l.EstVide() || l.IdArticle <= 0)
        return {};
    // The wording is worked out on first need and kept in the line. A failure leaves it empty, so
    // the next display tries again.
    if (l.DetailTarif.isEmpty() && !l.OriginePrix.isEmpty()) {
        try {
            l.DetailTarif = TxPiecesVente::LibelleOriginePrix(l);
        } catch (const std::exception&) {
        }
    }
    return l.DetailTarif;
}

void TxVueFicheDevis::MajCelluleTarif(int r)
{
    if (r < 0 || r >= FPiece.Lignes.size() || r >= FeLignes->NbLignes())
        return;
    FeLignes->PoserCellule(r, clTarif, DetailTarifLigne(r));
}

bool TxVueFicheDevis::PrixTapeTarifable(int r)
{
    if (FPiece.EstAchat() || !FPiece.Modifiable() || FeLignes->LectureSeule() || r < 0 || r >= FPiece.Lignes.size())
        return false;
    TxLigneVente copie = FPiece.Lignes[r];
    if (!Est(copie.OriginePrix, "MANUEL"))
        return false;
    // Asks whether the tariff could take the line if the price had not been typed; the copy keeps
    // the real mark in place.
    copie.OriginePrix.clear();
    return copie.TarifApplicable();
}

void TxVueFicheDevis::ReappliquerTarif(int r)
{
    CompleterLignes();
    if (PrixTapeTarifable(r)) {
        // The MANUEL mark goes first, otherwise the line would still count as typed when the
        // tariff is applied.
        FPiece.Lignes[r].OriginePrix.clear();
        if (AppliquerTarifLigne(r, -1))
            FeLignes->PoserCellule(r, clPu,
                                   TexteNombre(clPu, FPiece.Lignes[r].PrixUnitaireHt.VersDouble(), FDecimalesPrix));
        // A component's price feeds its header's summary, so the header is redone before the
        // totals.
        if (LigneParente(r) >= 0)
            ResumerCompose(LigneParente(r));
        AttacherJeton(r);
        Recalculer();
        MajEtatControles();
        MarquerModifiee();
        MajInfoLigne();
        FeLignes->Dire(Traduire("Tarif réappliqué sur la ligne."), false);
        return;
    }
    if (!FPiece.EstAchat() && r >= 0 && r < FPiece.Lignes.size() && FPiece.Lignes[r].TarifApplicable())
        FeLignes->Dire(Traduire("Cette ligne suit déjà son tarif."), false);
}

void TxVueFicheDevis::RemiserGroupe(int r, int derniere, bool selection)
{
    if (!FPiece.Modifiable()) {
        FeLignes->Dire(Traduire("Ce document ne se modifie plus."), true);
        return;
    }
    CompleterLignes();
    int debut = -1, fin = -1;
    // A selection is cut at the last line: rows 3 to 12 over 10 lines become 3 to 9. Without a
    // selection the block around the row is taken, and a row outside the lines leaves -1, reported
    // below as a group with nothing to discount.
    if (selection) {
        debut = r;
        fin = std::min(derniere, int(FPiece.Lignes.size()) - 1);
    } else if (r >= 0 && r < FPiece.Lignes.size()) {
        TxPiecesVente::BlocDeLigne(FPiece, r, debut, fin);
    }
    int n = 0;
    for (int i = std::max(debut, 0); i <= fin && i < FPiece.Lignes.size(); ++i)
        if (TxPiecesVente::LigneRemisable(FPiece.Lignes[i]))
            ++n;
    if (debut < 0 || n == 0) {
        FeLignes->Dire(Traduire("Aucune ligne d'article à remiser dans ce groupe."), true);
        return;
    }
    QString texte;
    const QString libelle = n == 1
        ? Traduire("Pourcentage de remise à poser sur la ligne d'article du groupe :")
        : Traduire("Pourcentage de remise à poser sur les %1 lignes d'article du groupe :").arg(n);
    if (!SaisirTexte(Traduire("Remise sur le groupe"), libelle, texte, 6))
        return;
    double p = 0;
    // Zero is refused and 100 accepted: 0.5 passes, while 0, 120 and an empty entry do not.
    if (!LireNombreFeuille(Rogner(texte), p) || Rogner(texte).isEmpty() || p <= 0 || p > 100) {
        Alerter(TraduirePhrase("Un pourcentage entre 0 et 100 est attendu."));
        return;
    }
    int h = 0;
    try {
        h = TxPiecesVente::RemiserBloc(FPiece, debut, fin, p);
    } catch (const std::exception& e) {
        DireEchecLignes(e);
        return;
    }
    for (int i = debut; i <= fin && i < FPiece.Lignes.size(); ++i) {
        const TxLigneVente& l = FPiece.Lignes[i];
        if (!TxPiecesVente::LigneRemisable(l))
            continue;
        FeLignes->PoserCellule(i, clRemise, l.Remise != 0 ? TexteNombre(clRemise, l.Remise, FDecimalesPrix) : QString());
        // A discount given by hand makes the price a typed one, so that a later tariff pass does
        // not take it back. The token is attached after that, with the mark already in the line.
        if (l.IdArticle > 0)
            MarquerPrixTape(i);
        AttacherJeton(i);
    }
    // Headers wait for a second loop, because their summary needs the discounted components that
    // stand below them.
    for (int i = debut; i <= fin && i < FPiece.Lignes.size(); ++i)
        if (EstLigneCompose(i))
            ResumerCompose(i);
    Recalculer();
    MajEtatControles();
    MajInfoLigne();
    MarquerModifiee();
    FeLignes->Dire(TexteRemiseGroupe(p, h), false);
}

void TxVueFicheDevis::ReprendrePrixAuTarif(const QString& raison)
{
    if (FPiece.EstAchat() || !FPiece.Modifiable() || FeLignes->LectureSeule())
        return;
    LireFeuille();
    // Counts the lines that the tariff may set, so the question gives the real number: of 8 lines
    // with 5 applicable it says 5, and with none it is not asked.
    int j = 0;
    for (const TxLigneVente& l : FPiece.Lignes)
        if (l.TarifApplicable())
            ++j;
    if (j == 0)
        return;
    if (!Confirmer(TxPhrase::DuProgramme(Traduire("%1 : reprendre le prix des %2 lignes au tarif ? Les prix tapés à la main restent.")
                       .arg(raison)
                       .arg(j)), {}, TxGenreBouton::gbPrimaire))
        return;
    // Applicability is tested again line by line, and the price cell is written here because
    // AppliquerTarifLigne does not write it.
    for (int i = 0; i < FPiece.Lignes.size(); ++i)
        if (FPiece.Lignes[i].TarifApplicable() && AppliquerTarifLigne(i, -1))
            FeLignes->PoserCellule(i, clPu,
                                   TexteNombre(clPu, FPiece.Lignes[i].PrixUnitaireHt.VersDouble(), FDecimalesPrix));
    Recalculer();
    MajEtatControles();
    MarquerModifiee();
}

void TxVueFicheDevis::TarifChoisi(const QString& typeTarif)
{
    if (EnChargement() || FPiece.TypeTarif.compare(typeTarif, Qt::CaseInsensitive) == 0)
        return;
    // Stored before the question, since the new prices are computed from it. A refusal keeps the
    // prices, not the former type.
    FPiece.TypeTarif = typeTarif;
    ReprendrePrixAuTarif(Traduire("Le type de tarif change"));
    MarquerModifiee();
}

void TxVueFicheDevis::ClasseurChoisi(int32_t idClasseur)
{
    if (EnChargement() || FPiece.IdClasseur == idClasseur)
        return;
    FPiece.IdClasseur = idClasseur;
    if (FPiece.Modifiable())
        ReprendrePrixAuTarif(Traduire("Le classeur change"));
    MarquerModifiee();
}

// ----- VAT under the sales category

void TxVueFicheDevis::CalculerTvaCategorie()
{
    // The answer depends on the sales category alone, so it is kept until the category differs.
    // CelluleFigee and ElementsCellule can then ask for every cell without a new reading.
    if (FTvaCatValide && FTvaCat == FPiece.CategorieVente)
        return;
    FTvaCat = FPiece.CategorieVente;
    FTvaImposee = false;
    FTvaCodeImpose.clear();
    FTvaProposables.clear();
    try {
        // A purchase stops at the first operand: sales categories impose nothing on it.
        FTvaImposee = !FPiece.EstAchat() && TxPiecesVente::CategorieExoneree(FTvaCat, FTvaCodeImpose);
        FTvaProposables = TxPiecesVente::TauxTvaProposes(FTvaCat);
    } catch (const std::exception&) {
        FTvaImposee = false;
        FTvaProposables.clear();
    }
    // Set after a failure as well, with nothing imposed and nothing proposed, so an unreadable
    // category is not read again at every cell.
    FTvaCatValide = true;
}

bool TxVueFicheDevis::TvaImposee()
{
    CalculerTvaCategorie();
    return FTvaImposee;
}

QVector<TxCodeLibelle> TxVueFicheDevis::ElementsCellule(int ligne, int colonne, const QVector<TxCodeLibelle>& defaut)
{
    // Sales categories say nothing of a purchase's VAT: its list stays whole.
    if (colonne != clTva || FPiece.EstAchat())
        return defaut;
    CalculerTvaCategorie();
    // A dossier that could not be read keeps the whole list rather than none.
    if (FTvaProposables.isEmpty())
        return defaut;
    QVector<TxCodeLibelle> r = FTvaProposables;
    // The row's own code stays offered: passing through the cell must not erase it.
    const QString code = Rogner(FeLignes->Cellule(ligne, colonne));
    if (!code.isEmpty()
        && std::none_of(r.begin(), r.end(), [&](const TxCodeLibelle& e) { return EgauxSansCasse(e.Code, code); })) {
        // The label comes from the full list when the code is known there, otherwise the code
        // stands as its own label. A category offering A and B on a row coded C gives A, B, C.
        auto d = std::find_if(defaut.begin(), defaut.end(),
                              [&](const TxCodeLibelle& e) { return EgauxSansCasse(e.Code, code); });
        r.append(d != defaut.end() ? *d : TxCodeLibelle{code, code, 0, {}});
    }
    return r;
}

bool TxVueFicheDevis::ReprendreTvaLigne(int r)
{
    if (r < 0 || r >= FPiece.Lignes.size())
        return true;
    // Work goes on in a copy, and the line is replaced only once both the code and the account are
    // settled. If the server is lost halfway, the line stays whole.
    TxLigneVente l = FPiece.Lignes[r];
    // ActualiserCompte needs the code from before the change, which PoserTvaLigne may replace.
    const QString ancien = l.CodeTva;
    try {
        TxPiecesVente::PoserTvaLigne(FPiece, l);
        l.ActualiserCompte(ancien, FPiece.EstAchat());
    } catch (const std::exception& e) {
        // The server away: the typed value stands, its code comes later.
        if (!EstServeurPerdu(e))
            throw;
        return false;
    }
    FPiece.Lignes[r] = l;
    FeLignes->PoserCellule(r, clTva, l.CodeTva);
    FeLignes->PoserCellule(r, clCompte, l.CompteVente);
    return true;
}

void TxVueFicheDevis::ReprendreTvaManquantes()
{
    if (!FPiece.Modifiable() || Consultation())
        return;
    CompleterLignes();
    // Returns the rows it filled, so that only their cells are rewritten. This is where a line
    // left without its code by ReprendreTvaLigne catches up.
    const QVector<int> poses = TxPiecesVente::CompleterTvaLignes(FPiece);
    for (int r : poses) {
        FeLignes->PoserCellule(r, clTva, FPiece.Lignes[r].CodeTva);
        FeLignes->PoserCellule(r, clCompte, FPiece.Lignes[r].CompteVente);
    }
    bool changees = !poses.isEmpty();
    // Under the franchise every line shows the code it is saved with.
    if (TxPiecesVente::AppliquerFranchise(FPiece)) {
        for (int r = 0; r < FPiece.Lignes.size(); ++r) {
            FeLignes->PoserCellule(r, clTva, FPiece.Lignes[r].CodeTva);
            FeLignes->PoserCellule(r, clCompte, FPiece.Lignes[r].CompteVente);
        }
        changees = true;
    }
    if (changees)
        Recalculer(false);
}

void TxVueFicheDevis::DireEchecLignes(const std::exception& e)
{
    FeLignes->Dire(TexteException(e), true);
    // Remembers whether the message on screen speaks of an absent server. ConnexionRevenue wipes
    // it only in that case, so an error of another kind stays readable.
    FLignesSansServeur = ClasserEchec(e).Genre == TxGenreEchec::geServeurAbsent;
}

void TxVueFicheDevis::DireEchecEcheances(const std::exception& e)
{
    FTabEcheances->Dire(TexteException(e), true);
    // Same rule as for the lines, with a flag of its own, because the two message lines can fail
    // separately.
    FEcheancesSansServeur = ClasserEchec(e).Genre == TxGenreEchec::geServeurAbsent;
}

void TxVueFicheDevis::ConnexionRevenue()
{
    // The server's absence said on a message line goes with it.
    if (FLignesSansServeur) {
        FLignesSansServeur = false;
        FeLignes->Dire(QString(), false);
    }
    if (FEcheancesSansServeur) {
        FEcheancesSansServeur = false;
        FTabEcheances->Dire(QString(), false);
        // The schedule is shown again, not just its message wiped, since its last attempt had
        // failed.
        RafraichirEcheancier();
    }
    try {
        ReprendreTvaManquantes();
    } catch (const std::exception& e) {
        // If the server is lost again here, the flag is raised once more and the next return of
        // the connection retries.
        DireEchecLignes(e);
    }
}

void TxVueFicheDevis::CategorieVenteChoisie(const QString& categorie)
{
    if (EnChargement())
        return;
    // A purchase keeps its category in a separate field and does not have its VAT codes taken
    // again.
    if (FPiece.EstAchat()) {
        FPiece.CategorieAchat = categorie;
        MarquerModifiee();
        return;
    }
    if (FPiece.CategorieVente.compare(categorie, Qt::CaseInsensitive) == 0)
        return;
    // Must be set before ReprendreTvaCategorie: CalculerTvaCategorie compares its kept category
    // with this field to know that it has to read again.
    FPiece.CategorieVente = categorie;
    ReprendreTvaCategorie();
    MarquerModifiee();
}

void TxVueFicheDevis::ReprendreTvaCategorie()
{
    if (!FPiece.Modifiable() || FeLignes->LectureSeule())
        return;
    CompleterLignes();
    // The codes of carriage, charges and free lines are emptied so that CompleterTvaFrais chooses
    // them anew. This happens before the question, so it stands even if the user keeps the rates
    // of the lines.
    FPiece.PortCodeTva.clear();
    FPiece.FraisCodeTva.clear();
    for (TxLigneLibre& libre : FPiece.Libres)
        libre.CodeTva.clear();
    TxPiecesVente::CompleterTvaFrais(FPiece);
    QVector<int> lignes;
    for (int i = 0; i < FPiece.Lignes.size(); ++i)
        if (FPiece.Lignes[i].EstArticle() && !FPiece.Lignes[i].EstVide())
            lignes << i;
    // The charges took the category's codes: totals and footer follow.
    if (lignes.isEmpty()
        || (!TvaImposee()
            && !Confirmer(TxPhrase::DuProgramme(Traduire("La catégorie de vente change : reprendre le taux de TVA des %1 lignes ?")
                              .arg(lignes.size())), {}, TxGenreBouton::gbPrimaire))) {
        // Reached with no article line, or after a refusal. An imposed VAT never asks: the lines
        // are then redone directly.
        Recalculer();
        return;
    }
    for (int i : lignes) {
        TxLigneVente& l = FPiece.Lignes[i];
        // Kept for ActualiserCompte, because the code is emptied just below.
        const QString ancien = l.CodeTva;
        l.CodeTva.clear();
        l.TauxTva = 0;
        if (l.IdArticle > 0) {
            QString code;
            double taux = 0;
            // The line goes back to its article's own rate before PoserTvaLigne applies the
            // document's rules, so nothing remains of the former category. A line without an
            // article starts from an empty code.
            if (TxPiecesVente::TvaArticle(l.IdArticle, code, taux)) {
                l.CodeTva = code;
                l.TauxTva = taux;
            }
        }
        TxPiecesVente::PoserTvaLigne(FPiece, l);
        l.ActualiserCompte(ancien, FPiece.EstAchat());
        FeLignes->PoserCellule(i, clTva, l.CodeTva);
        FeLignes->PoserCellule(i, clCompte, l.CompteVente);
        AttacherJeton(i);
    }
    // Done once all lines have their new code. An imposed composed article first gives its VAT to
    // its components, then the header is summed up from them.
    for (int i = 0; i < FPiece.Lignes.size(); ++i)
        if (EstLigneCompose(i)) {
            if (TxArticles::ComposeImpose(FPiece.Lignes[i].IdArticle))
                PropagerAuxComposants(i, clTva);
            ResumerCompose(i);
        }
    Recalculer();
    MajEtatControles();
    MarquerModifiee();
}

// ----- Composed articles

void TxVueFicheDevis::SupprimerComposants(int r)
{
    // Acts from a header row only: a component, at level 1 or more, has no components of its own
    // to remove. For a block on rows 4 to 7, rows 5 to 7 go and 4 stays.
    if (r < 0 || r >= FeLignes->NbLignes() || FeLignes->Lignes(r).Niveau > 0)
        return;
    const int fin = FinDeBloc(r);
    if (fin > r)
        SupprimerRangees(r + 1, fin);
}

void TxVueFicheDevis::PoserComposants(int b)
{
    if (b < 0 || b >= FPiece.Lignes.size())
        return;
    // A copy and not a reference, because InsererRangee below changes the list of lines, and a
    // reference into it could be left dangling.
    const TxLigneVente entete = FPiece.Lignes[b];
    if (entete.IdArticle <= 0 || !(Est(entete.TypeArticle, "NOMENCLATURE") || Est(entete.TypeArticle, "COMPOSE")))
        return;
    TxArticle article;
    try {
        article = TxArticles::Lire(entete.IdArticle);
    } catch (const std::exception& e) {
        DireEchecLignes(e);
        return;
    }
    // Two kinds part here. Components of a COMPOSE are full lines with their own price, VAT and
    // account; those of a NOMENCLATURE are stripped of them, so the amount stays on the header.
    const bool compose = Est(article.TypeArticle, "COMPOSE");
    const bool achat = FPiece.EstAchat();
    int n = 0;
    for (const TxComposanteArticle& c : article.Composantes) {
        if (c.IdComposant <= 0)
            continue;
        // Counts the components really placed, so skipped ones leave no gap. With the header on
        // row 4 and the second of three without an id, the rows are 5 and 6.
        ++n;
        const int r = b + n;
        InsererRangee(r);
        TxLigneVente l;
        try {
            if (achat)
                TxPiecesVente::RemplirLigneAchat(l, c.IdComposant, FPiece.IdTiers);
            else
                TxPiecesVente::RemplirLigneArticle(l, c.IdComposant);
        } catch (const std::exception& e) {
            // An unreadable article still gets its row, with the identity kept in the composition,
            // so the list of components stays complete.
            DireEchecLignes(e);
            l.Vider();
            l.IdArticle = c.IdComposant;
            l.Reference = c.CodeComposant;
            l.Libelle = c.LibelleComposant;
            l.TypeArticle = c.TypeComposant;
        }
        // A designation written in the composition wins over the article's own label, and the rich
        // text goes with it, since it would still carry the article's wording.
        if (!Rogner(c.Designation).isEmpty()) {
            l.Libelle = c.Designation;
            l.Rtf.clear();
        } else if (!l.Rtf.isEmpty()) {
            l.Libelle = FeLignes->TexteDeRtf(l.Rtf);
        }
        // Orders count from 1 while rows count from 0: a header on row 4 and a component on row 5
        // give OrdreParent 5 and Ordre 6.
        l.Ordre = r + 1;
        l.OrdreParent = b + 1;
        // The quantity for one header unit is kept beside the multiplied one, so that
        // QuantitesComposants can start again from it. Three headers at 2.5 give 7.5, rounded
        // further down to the decimals of the unit.
        l.QuantiteComposition = c.Quantite;
        l.PoserQuantite(entete.Quantite * c.Quantite);
        l.NonImprimable = !c.Imprimer;
        if (compose) {
            const QString code = l.CodeTva;
            TxPiecesVente::PoserTvaLigne(FPiece, l);
            l.ActualiserCompte(code, achat);
            if (!achat)
                FPiece.AppliquerTarif(l, FamilleDuClient());
            // Comes after the component's own VAT has been set, so the header's VAT has the last
            // word when the composition is imposed.
            if (article.ComposeImpose)
                entete.CopierTva(l);
        } else {
            l.TypeLigne = QStringLiteral("COMPOSANT");
            l.PrixUnitaireHt = Monnaie();
            l.Remise = 0;
            l.CodeTva.clear();
            l.TauxTva = 0;
            l.CompteVente.clear();
        }
        l.Quantite = ArrondirQuantite(l.Quantite, DecimalesUnite(l.Unite));
        FPiece.Lignes[r] = l;
        FeLignes->PoserNiveau(r, 1);
        AfficherLigne(r);
        FeLignes->PoserNiveau(r, 1);
        // Emptied cells show that the component carries no amount, where a zero would look like a
        // price.
        if (!compose)
            for (int k : {clPu, clRemise, clTva, clCompte})
                FeLignes->PoserCellule(r, k, QString());
        MajCelluleTarif(r);
        MajCouts(r, -1);
    }
    if (compose && n > 0) {
        // The imposed base price is shared out only now, because the split needs every component
        // in place. Without a positive base price the components keep the prices found above.
        if (!achat && article.ComposeImpose && article.PrixBaseHt > Monnaie()) {
            TxPiecesVente::RepartirPrix(FPiece.Lignes, b + 1, b + n, article.PrixBaseHt, entete.Quantite, false);
            for (int r = b + 1; r <= b + n; ++r) {
                FeLignes->PoserCellule(r, clPu, TexteNombre(clPu, FPiece.Lignes[r].PrixUnitaireHt.VersDouble(),
                                                            FDecimalesPrix));
                MajCouts(r, -1);
                MajCelluleTarif(r);
                AttacherJeton(r);
            }
        }
        // Last, so that the header sums up the final prices and VAT of its components.
        ResumerCompose(b);
    }
}

void TxVueFicheDevis::ResumerCompose(int r)
{
    if (!EstLigneCompose(r) || r >= FeLignes->NbLignes())
        return;
    // These pointers lead straight into FPiece.Lignes: no row may be inserted or removed until
    // ResumerDepuisComposants has used them.
    QVector<const TxLigneVente*> composants;
    for (int i = r + 1; i <= FinDeBloc(r) && i < FPiece.Lignes.size(); ++i)
        if (FPiece.Lignes[i].EstArticle())
            composants << &FPiece.Lignes[i];
    TxLigneVente& l = FPiece.Lignes[r];
    ResumerDepuisComposants(l, composants);
    // The header shows no unit price, the prices being on its components. MajCouts blanks its cost
    // cells in the same way.
    FeLignes->PoserCellule(r, clPu, QString());
    FeLignes->PoserCellule(r, clRemise, l.Remise != 0 ? TexteNombre(clRemise, l.Remise, FDecimalesPrix) : QString());
    FeLignes->PoserCellule(r, clTva, l.CodeTva);
    FeLignes->PoserCellule(r, clCompte, l.CompteVente);
    MajCouts(r, -1);
    AttacherJeton(r);
}

void TxVueFicheDevis::PropagerAuxComposants(int r, int colonne)
{
    if (!EstLigneCompose(r))
        return;
    // The header is read before its components are written. Only the column named by the caller
    // goes down; text lines inside the block are passed over.
    const TxLigneVente entete = FPiece.Lignes[r];
    for (int i = r + 1; i <= FinDeBloc(r) && i < FPiece.Lignes.size(); ++i) {
        TxLigneVente& l = FPiece.Lignes[i];
        if (!l.EstArticle())
            continue;
        if (colonne == clTva) {
            entete.CopierTva(l);
            FeLignes->PoserCellule(i, clTva, l.CodeTva);
            FeLignes->PoserCellule(i, clCompte, l.CompteVente);
        } else if (colonne == clCompte) {
            l.CompteVente = entete.CompteVente;
            FeLignes->PoserCellule(i, clCompte, l.CompteVente);
        } else if (colonne == clRemise) {
            // Compared before the new discount is written. Under a header at 10 %, a component
            // already at 10 keeps its origin, while one at 0 takes the 10 and becomes a typed
            // price.
            if (l.IdArticle > 0 && std::fabs(l.Remise - entete.Remise) > 0.00001)
                MarquerPrixTape(i);
            l.Remise = entete.Remise;
            FeLignes->PoserCellule(i, clRemise,
                                   l.Remise != 0 ? TexteNombre(clRemise, l.Remise, FDecimalesPrix) : QString());
        } else if (colonne == clRepr) {
            // No cell is written for this column; the value goes into the line, and the token
            // attached below follows it.
            l.IdRepresentant = entete.IdRepresentant;
        }
        AttacherJeton(i);
    }
}

void TxVueFicheDevis::QuantitesComposants(int r)
{
    // A block that ends on its own first row has no components to multiply.
    if (r < 0 || r >= FPiece.Lignes.size() || FinDeBloc(r) == r)
        return;
    for (int i = r + 1; i <= FinDeBloc(r) && i < FPiece.Lignes.size(); ++i) {
        TxLigneVente& l = FPiece.Lignes[i];
        // Without a composition quantity there is nothing to multiply by, so such a line keeps its
        // own quantity.
        if (l.QuantiteComposition <= 0)
            continue;
        // The quantity is set before the tariff is applied, so the price is looked up for the new
        // quantity. A header of 4 with 0.25 per unit gives 1.
        l.PoserQuantite(ArrondirQuantite(FPiece.Lignes[r].Quantite * l.QuantiteComposition, DecimalesUnite(l.Unite)));
        MajDimensions(i);
        FeLignes->PoserCellule(i, clQte, TexteQuantite(l.Quantite, DecimalesUnite(l.Unite)));
        if (AppliquerTarifLigne(i, -1))
            FeLignes->PoserCellule(i, clPu, TexteNombre(clPu, l.PrixUnitaireHt.VersDouble(), FDecimalesPrix));
        AttacherJeton(i);
    }
    // After the loop, because an imposed price replaces what the tariff has just set on the
    // components; the header is summed up after both.
    RepartirPrixCompose(r);
    ResumerCompose(r);
}

void TxVueFicheDevis::RepartirPrixCompose(int r)
{
    if (FPiece.EstAchat() || !EstLigneCompose(r) || FPiece.Lignes[r].IdArticle <= 0 || FinDeBloc(r) == r)
        return;
    TxArticle a;
    try {
        a = TxArticles::Lire(FPiece.Lignes[r].IdArticle);
    } catch (const std::exception&) {
        // An article that cannot be read leaves the component prices as they are.
        return;
    }
    // Only an imposed composition with a base price above zero is shared out; otherwise the
    // components keep their own prices.
    if (!a.ComposeImpose || !(a.PrixBaseHt > Monnaie()))
        return;
    const int fin = std::min(FinDeBloc(r), int(FPiece.Lignes.size()) - 1);
    TxPiecesVente::RepartirPrix(FPiece.Lignes, r + 1, fin, a.PrixBaseHt, FPiece.Lignes[r].Quantite, true);
    for (int i = r + 1; i <= fin; ++i) {
        FeLignes->PoserCellule(i, clPu, TexteNombre(clPu, FPiece.Lignes[i].PrixUnitaireHt.VersDouble(), FDecimalesPrix));
        AttacherJeton(i);
    }
}

bool TxVueFicheDevis::PrixComposeImpose(int r) const
{
    // The rule is looked up on the parent, so a row without one is never under an imposed price.
    // An unreadable article also answers false, which leaves the price open.
    const int p = LigneParente(r);
    if (FPiece.EstAchat() || p < 0 || FPiece.Lignes[p].IdArticle <= 0)
        return false;
    try {
        const TxArticle a = TxArticles::Lire(FPiece.Lignes[p].IdArticle);
        return a.ComposeImpose && a.PrixBaseHt > Monnaie();
    } catch (const std::exception&) {
        return false;
    }
}

// ----- Cells of a row

bool TxVueFicheDevis::CelluleFigee(int r, int colonne)
{
    // A vehicle's title line is the vehicle's: nothing is typed into it.
    QString titre;
    if (TitreVehiculeDeLigne(r, titre))
        return true;
    // Rows of another type than lfNormale are not judged by the article rules below.
    if (r >= 0 && r < FeLignes->NbLignes() && FeLignes->Lignes(r).TypeLigne != lfNormale)
        return false;
    TxContexteCellule x;
    x.VoitPrixAchat = Session().VoitPrixAchat();
    x.Achat = FPiece.EstAchat();
    // The column is tested first, so the VAT of the category is looked up for VAT cells only.
    x.TvaImposee = colonne == clTva && TvaImposee();
    x.AvecLigne = r >= 0 && r < FPiece.Lignes.size();
    x.Composant = x.AvecLigne && LigneParente(r) >= 0;
    // Stands in for a sheet row that has no line behind it yet, so the same rules decide which of
    // its cells can be typed in. Built once and shared by later calls.
    static const TxLigneVente vide = NouvelleLigneVide(0);
    return CelluleFigeeLigne(x.AvecLigne ? FPiece.Lignes[r] : vide, colonne, x);
}

void TxVueFicheDevis::MajCouts(int r, int sauf)
{
    if (r < 0 || r >= FPiece.Lignes.size() || r >= FeLignes->NbLignes())
        return;
    const bool compose = EstLigneCompose(r);
    // sauf is the cost column being typed in, which must not be written over; -1 rewrites all
    // five. A composed header gets them empty.
    for (int c : {clAchat, clFraisPct, clPr, clCoef, clMarge})
        if (c != sauf)
            FeLignes->PoserCellule(r, c, compose ? QString() : TexteCout(FPiece.Lignes[r], c, FDecimalesPrix));
}

void TxVueFicheDevis::MajDimensions(int r)
{
    if (r < 0 || r >= FPiece.Lignes.size() || r >= FeLignes->NbLignes())
        return;
    const TxLigneVente& l = FPiece.Lignes[r];
    const double d[] = {l.Longueur, l.Largeur, l.Epaisseur};
    // Counts on length, width and thickness being consecutive columns in this order, the same as
    // in the array. A zero dimension shows as an empty cell.
    for (int k = 0; k < 3; ++k)
        FeLignes->PoserCellule(r, clLong + k, d[k] != 0 ? TexteNombre(clLong + k, d[k], FDecimalesPrix) : QString());
}

QVector<TxCodeLibelle> TxVueFicheDevis::ProposerArticles(int r, int colonne, const QString& texte)
{
    if (!FPiece.Modifiable())
        return {};
    if (colonne == clLib) {
        if (r < 0 || r >= FPiece.Lignes.size() || r >= FeLignes->NbLignes() || FeLignes->Lignes(r).TypeLigne != lfNormale)
            return {};
        const TxLigneVente& l = FPiece.Lignes[r];
        // Label proposals are for an empty or text line: on an article, editing the label must not
        // offer to replace it.
        if (l.IdArticle > 0 || !(l.TypeLigne == QLatin1String("VIDE") || l.EstTexte()))
            return {};
    } else if (colonne != clRef) {
        return {};
    }
    if (!FAvecPropositions)
        return {};
    const QString t = Rogner(texte);
    // Once a text has found nothing, longer texts that start with it are not searched. After
    // "vis9" without result, "VIS92" returns at once, while "vis" searches again.
    if (!FTexteSansProposition.isEmpty() && t.toUpper().startsWith(FTexteSansProposition.toUpper()))
        return {};
    QVector<TxCodeLibelle> r2;
    try {
        ++FNbRecherches;
        r2 = TxPiecesVente::ChercherArticles(t, 12);
    } catch (const std::exception&) {
        r2.clear();
    }
    if (r2.size() > 12)
        r2.resize(12);
    // The limit of 12 applies to the searched articles alone; the proposals of ProposerExtension
    // come before them and add to the count.
    r2 = ProposerExtension(t) + r2;
    if (r2.isEmpty())
        FTexteSansProposition = t;
    else
        FTexteSansProposition.clear();
    return r2;
}

// ----- Stock hint

int TxVueFicheDevis::ArticleDeLigne(int r) const
{
    // Zero serves for a row outside the lines and for a line that is not an article, so callers
    // need only test for a positive id.
    if (r < 0 || r >= FPiece.Lignes.size() || !FPiece.Lignes[r].EstArticle())
        return 0;
    return FPiece.Lignes[r].IdArticle;
}

void TxVueFicheDevis::MajInfoLigne()
{
    const int r = FeLignes->LigneCourante();
    const int a = ArticleDeLigne(r);
    const TxSituationArticle* s = a > 0 ? FStockLu.Lecture(a) : nullptr;
    // A reading is shown even if it is no longer fresh, while the timer prepares the next. s is
    // set only for a positive article id, which also guarantees that r is a valid line.
    const QString stock = s ? TexteStock(*s, TxPiecesVente::DepotDeLigne(FPiece, FPiece.Lignes[r])) : QString();
    const QString rappel = PrixTapeTarifable(r) ? TexteRappelTarif() : QString();
    FeLignes->PoserInfoLigne(JoindreInfoLigne(stock, rappel));
    // Stopped, then started again, so the delay runs anew at each move: going quickly through the
    // rows reads the stock of the row where the cursor rests.
    FMinuterieStock->stop();
    if (a > 0 && !FStockLu.Frais(a))
        FMinuterieStock->start();
}

void TxVueFicheDevis::LireStockDeLaLigne()
{
    FMinuterieStock->stop();
    // Taken from the current row when the timer fires, not from the row that started it.
    const int a = ArticleDeLigne(FeLignes->LigneCourante());
    if (a <= 0)
        return;
    if (!FStockLu.Frais(a)) {
        TxSituationArticle s;
        try {
            s = TxStocks::Situation(a);
            // The detail by depot is asked only for an article whose stock is managed.
            if (s.Gere)
                s.Depots = TxStocks::ParDepot(a);
        } catch (const std::exception&) {
            s = TxSituationArticle();
        }
        // A failed reading is stored too, as an empty situation. If nothing were stored,
        // MajInfoLigne would find no fresh reading and start the timer again straight away.
        FStockLu.Poser(a, s);
        ++FNbLecturesStock;
    }
    MajInfoLigne();
}

// ----- Information panels of a combination

TxInfoCaseGamme TxVueFicheDevis::InfoCombinaison(int32_t idArticle)
{
    // The returned function keeps this and must not be called once the view is gone. It fills
    // three panels in a fixed order: price, margin, stock.
    return [this, idArticle](int32_t g1, int32_t g2, double q) {
        QVector<TxPanneauInfoGamme> p(3);
        TxLigneVente l;
        try {
            if (FPiece.EstAchat())
                TxPiecesVente::RemplirLigneAchat(l, idArticle, FPiece.IdTiers, g1, g2);
            else
                TxPiecesVente::RemplirLigneArticle(l, idArticle, g1, g2);
            // Priced for one unit at least, so a combination without a quantity still shows a
            // price: 0 and 0.5 are both priced as 1.
            l.Quantite = std::max(q, 1.0);
            if (!FPiece.EstAchat())
                FPiece.AppliquerTarif(l, FamilleDuClient());
        } catch (const std::exception&) {
        }
        p[0].Titre = Traduire("Prix unitaire HT");
        p[0].Valeur = FormaterMontantSymbole(l.PrixUnitaireHt);
        p[0].Detail = l.DetailTarif;
        if (l.Remise != 0)
            p[0].Detail += Traduire(", remise %1 %").arg(FormaterDecimales(l.Remise, 2));
        p[0].Largeur = 220;
        p[1].Titre = Traduire("Marge");
        p[1].Largeur = 90;
        p[1].Valeur = QStringLiteral("\u2014");
        // The dash stays when the user may not see purchase prices, or when the cost or the price
        // is zero; the latter would also divide by zero.
        if (Session().VoitPrixAchat() && !l.PrixRevient.EstNul() && !l.PrixUnitaireHt.EstNul()) {
            const double pu = l.PrixUnitaireHt.VersDouble();
            // Margin on the selling price: 80 sold with a cost of 60 gives 25 %, with a cost of
            // 100 gives -25 % and the alert. Exactly 0 is neither good nor alarming.
            const double m = (pu - l.PrixRevient.VersDouble()) / pu * 100;
            p[1].Valeur = FormaterDecimales(m, 2) + QStringLiteral(" %");
            p[1].Alerte = m < 0;
            p[1].Bon = m > 0;
        }
        p[2].Titre = Traduire("En stock");
        p[2].Largeur = 120;
        // Declared outside the try, so a failure in the depot part still shows the figure already
        // read. A combination not found in the list counts as 0.
        double physique = 0;
        try {
            for (const TxStockCombinaison& s : TxStocks::ParCombinaison(idArticle, 0))
                if (s.IdLigneGamme1 == g1 && s.IdLigneGamme2 == g2)
                    physique = s.Physique;
            p[2].Valeur = FormaterNombreFeuille(physique);
            if (TxPreferences::MultiDepot()) {
                int32_t depot = FPiece.IdDepot;
                // A document without a depot is judged on the main one; if there is none either,
                // the detail is left out.
                if (depot <= 0)
                    depot = TxDepots::Principal();
                if (depot > 0) {
                    double auDepot = 0;
                    for (const TxStockCombinaison& s : TxStocks::ParCombinaison(idArticle, depot))
                        if (s.IdLigneGamme1 == g1 && s.IdLigneGamme2 == g2)
                            auDepot = s.Physique;
                    p[2].Detail = Traduire("dont %1 au dépôt %2")
                                      .arg(FormaterNombreFeuille(auDepot), Rogner(TxDepots::Lire(depot).Code));
                    p[2].Largeur = 210;
                }
            }
        } catch (const std::exception&) {
            p[2].Valeur = FormaterNombreFeuille(physique);
        }
        return p;
    };
}

} // namespace zov
