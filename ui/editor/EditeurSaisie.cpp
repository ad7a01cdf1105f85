// Typing in the lines sheet: each cell checked and applied to the line
// behind its row, an article placed from its code or bar code, the work
// that needs a question run once the cell's edit is over, the undo of the
// last placement, and the recomputation of the document.
#include "ui/editor/Editeur.h"

#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "core/Types.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Gammes.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/TarifPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/ComptesSaisie.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Tva.h"
#include "ui/foundation/Dialogues.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/MessagesErreur.h"

#include <QMetaObject>

#include <cmath>

namespace zov {

namespace {

bool Est(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
bool Egal(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

// FJetons holds a copy of the line under the number kept in the row's Donnee, not a link to it.
// This must therefore be called again after a change to the line, or the copy goes stale. A row
// without a positive number is given a new one.
void TxVueFicheDevis::AttacherJeton(int r)
{
    if (r < 0 || r >= FPiece.Lignes.size() || r >= FeLignes->NbLignes())
        return;
    const qint64 j = FeLignes->Lignes(r).Donnee;
    if (j > 0)
        FJetons.insert(j, FPiece.Lignes[r]);
    else
        FeLignes->PoserDonnee(r, NouveauJeton(FPiece.Lignes[r]));
}

// Rebuilds the whole row from its line, yet keeps the row's identity: the token that came with the
// rebuilt row is dropped, and the former token and level are put back.
void TxVueFicheDevis::AfficherLigne(int r)
{
    if (r < 0 || r >= FeLignes->NbLignes())
        return;
    const TxLigneFeuille avant = FeLignes->Lignes(r);
    TxLigneFeuille l = LigneDeFeuille(r);
    FJetons.remove(l.Donnee);
    l.Donnee = avant.Donnee;
    l.Niveau = avant.Niveau;
    // The cell being checked stays in entry.
    FeLignes->PoserRangee(r, l);
    AttacherJeton(r);
}

// Inserts at the same index in the document and in the sheet, which have to stay aligned row for
// row.
void TxVueFicheDevis::InsererRangee(int ligne)
{
    CompleterLignes();
    ligne = std::clamp(ligne, 0, FeLignes->NbLignes());
    TxLigneFeuille v = FeLignes->LigneVide();
    const TxLigneVente nouvelle = NouvelleLigneVide(ligne + 1);
    v.Donnee = NouveauJeton(nouvelle);
    FPiece.Lignes.insert(ligne, nouvelle);
    // Inserted in place: a cell in entry, the scroll and the rows waiting
    // for Ctrl+Z are kept.
    FeLignes->InsererRangees(ligne, {v});
    // The lines after the new one have shifted. Inserting at index 2 makes the new line number 3
    // and the former 3 number 4.
    for (int i = 0; i < FPiece.Lignes.size(); ++i)
        FPiece.Lignes[i].Ordre = i + 1;
    CompleterLignes();
}

// Both ends are included: 2 to 4 removes three rows. An end past the sheet is brought back to its
// last row, and an empty range does nothing.
void TxVueFicheDevis::SupprimerRangees(int debut, int fin)
{
    CompleterLignes();
    fin = std::min(fin, FeLignes->NbLignes() - 1);
    if (debut < 0 || fin < debut)
        return;
    // The tokens are read from the rows, so they are dropped before the rows go.
    for (int i = debut; i <= fin; ++i)
        FJetons.remove(FeLignes->Lignes(i).Donnee);
    FPiece.Lignes.remove(debut, std::min<qsizetype>(fin - debut + 1, FPiece.Lignes.size() - debut));
    FeLignes->OterRangees(debut, fin);
    for (int i = 0; i < FPiece.Lignes.size(); ++i)
        FPiece.Lignes[i].Ordre = i + 1;
    CompleterLignes();
}

// Builds the new line apart in l, then carries over what the former line o must keep, and stores
// it near the end. A failed read or a declined inactive article returns before the line or its
// components are touched. False with an empty erreur means that there is no error to report, such
// as a refusal by the user; callers rely on this.
bool TxVueFicheDevis::PoserArticle(int r, int32_t idArticle, QString& erreur, int32_t g1, int32_t g2, double quantite)
{
    erreur.clear();
    CompleterLignes();
    if (r < 0 || r >= FPiece.Lignes.size())
        return false;
    const bool achat = FPiece.EstAchat();
    TxLigneVente l;
    try {
        if (achat)
            TxPiecesVente::RemplirLigneAchat(l, idArticle, FPiece.IdTiers, g1, g2);
        else
            TxPiecesVente::RemplirLigneArticle(l, idArticle, g1, g2);
    } catch (const std::exception& e) {
        erreur = TexteException(e);
        return false;
    }
    if (!l.ArticleActif
        && !Confirmer(TxPhrase::DuProgramme(Traduire("L'article « %1 » est inactif. L'utiliser quand même ?").arg(l.Reference)), {}, TxGenreBouton::gbPrimaire))
        return false;
    // A copy, not a reference: removing components and storing the new line both change the
    // vector, while o is read until the end.
    const TxLigneVente o = FPiece.Lignes[r];
    FRemplaceIndex = -1;
    // Keeps the row and the line for AnnulerArticle. An empty line has nothing to give back, and a
    // nomenclature or composite line is left out because its components are about to be removed.
    if (r < FeLignes->NbLignes() && (o.EstArticle() || !Rogner(o.Libelle).isEmpty())
        && !Est(o.TypeArticle, "NOMENCLATURE") && !Est(o.TypeArticle, "COMPOSE")) {
        FRemplaceFeuille = FeLignes->Lignes(r);
        FRemplaceModele = o;
        FRemplaceIndex = r;
        FRemplaceArticle = idArticle;
    }
    SupprimerComposants(r);
    // The article's own code is noted before PoserTvaLigne can set another, because
    // ActualiserCompte compares with the former code.
    const QString codeArticle = l.CodeTva;
    TxPiecesVente::PoserTvaLigne(FPiece, l);
    l.ActualiserCompte(codeArticle, achat);
    if (!l.Rtf.isEmpty())
        l.Libelle = FeLignes->TexteDeRtf(l.Rtf);
    if (Est(l.TypeArticle, "COMPOSE") || Est(l.TypeArticle, "TEXTE"))
        l.PrixUnitaireHt = Monnaie();
    // A text article carries no amount: quantity, price, tax, account and costs are cleared,
    // whatever the article's record holds.
    if (Est(l.TypeArticle, "TEXTE")) {
        l.TypeLigne = QStringLiteral("TEXTE");
        l.Quantite = 0;
        l.Unite.clear();
        l.Remise = 0;
        l.CodeTva.clear();
        l.TauxTva = 0;
        l.CompteVente.clear();
        l.PrixRevient = l.PrixAchat = Monnaie();
        l.FraisPourcent = 0;
    }
    l.Id = o.Id;
    l.Ordre = r + 1;
    l.NonImprimable = o.NonImprimable;
    l.NonCompris = o.NonCompris;
    if (!Est(l.TypeArticle, "TEXTE")) {
        // The later setting wins: the article's own quantity, then the one already on the line,
        // then the one passed in. With 3 on the line, passing 5 gives 5 and passing 0 keeps 3.
        // Rounding comes last and follows the new article's unit.
        if (o.Quantite > 0)
            l.PoserQuantite(o.Quantite);
        if (quantite > 0)
            l.PoserQuantite(quantite);
        l.Quantite = ArrondirQuantite(l.Quantite, DecimalesUnite(l.Unite));
    }
    // The price list is applied once the quantity is known, and before the typed discount, which
    // has to prevail over it.
    if (!achat) {
        FPiece.AppliquerTarif(l, FamilleDuClient());
        FPiece.AppliquerTarifPeinture(r, l);
    }
    // A discount already on the line survives the change of article. It is marked MANUEL, the
    // origin EcrireNombre looks for when the discount cell is emptied.
    if (o.Remise != 0 && !o.EstRemise()) {
        l.Remise = o.Remise;
        l.OriginePrix = QStringLiteral("MANUEL");
        l.IdTarifApplique = 0;
        l.DetailTarif = Traduire("Tapé");
    }
    // Values typed in the line's extra zones fill the zones that the new article leaves empty;
    // they never replace a value it brings.
    for (const TxValeurZone& z : o.Zones)
        if (TxZones::ValeurVide(TxZones::Valeur(l.Zones, z.Nom)))
            TxZones::PoserValeur(l.Zones, z.Nom, z.Valeur);
    l.IdRepresentant = o.IdRepresentant;
    // Stored before the display calls, which read the line back by its index. Components come
    // after, once their parent is in place.
    FPiece.Lignes[r] = l;
    AfficherLigne(r);
    MajCelluleTarif(r);
    RafraichirRepresentant(r);
    if (Est(l.TypeArticle, "NOMENCLATURE") || Est(l.TypeArticle, "COMPOSE"))
        PoserComposants(r);
    if (l.IdRepresentant > 0)
        PropagerAuxComposants(r, clRepr);
    return true;
}

// Returning true accepts the cell, while finCommune tells EcrireCellule whether the line changed
// enough to run the common end and the recomputation. It stays false where the line is left alone
// or the work is put off.
bool TxVueFicheDevis::EcrireReference(int r, const QString& t, QString& valeur, QString& message, bool& finCommune)
{
    finCommune = false;
    TxLigneVente& l = FPiece.Lignes[r];
    if (t.isEmpty()) {
        OterArticle(r);
        finCommune = true;
        return true;
    }
    // The same reference typed again, in any case, does not place the article anew, so a price or
    // text changed by hand is kept. The cell takes back the stored spelling.
    if (l.IdArticle > 0 && Egal(t, l.Reference)) {
        valeur = l.Reference;
        finCommune = true;
        return true;
    }
    if (!Rogner(l.LienModule).isEmpty() && Egal(t, l.Reference))
        return true;
    if (LigneDeReferenceExtension(r, t, valeur))
        return true;
    int32_t id = 0, g1 = 0, g2 = 0;
    try {
        // The text is tried as an article code, then as the bar code of a combination, then as
        // that of an article. The combination is reset before the last try, so that no leftover g1
        // or g2 goes with a plain article.
        id = TxPiecesVente::ArticleParCode(t);
        if (id <= 0 && !TxCombinaisonsArticle::ParCodeBarre(t, id, g1, g2))
            id = 0;
        if (id <= 0) {
            g1 = g2 = 0;
            id = TxPiecesVente::ArticleParCodeBarre(t);
        }
    } catch (const std::exception& e) {
        message = TexteException(e);
        return false;
    }
    // For an unknown code the cell returns to the former reference and is accepted, since the line
    // itself has not changed.
    if (id <= 0) {
        valeur = l.Reference;
        if (SurProposerCreationArticle ? SurProposerCreationArticle(r, t) : ProposerCreationArticle(r, t))
            message = Traduire("L'article « %1 » se crée dans sa fenêtre : enregistré, il se posera sur cette ligne.")
                          .arg(t);
        return true;
    }
    // A filled line is not overwritten without asking. The question would open a dialog in the
    // middle of the cell's edit, so the article is noted and RemplacementDiffere runs from the
    // event loop.
    if (LigneARemplacer(l) && id != l.IdArticle) {
        FRempLigne = r;
        FRempId = id;
        FRempG1 = g1;
        FRempG2 = g2;
        valeur = l.Reference;
        QMetaObject::invokeMethod(this, [this] { RemplacementDiffere(); }, Qt::QueuedConnection);
        return true;
    }
    QString erreur;
    if (!PoserArticle(r, id, erreur, g1, g2, 0)) {
        message = erreur;
        if (erreur.isEmpty())
            valeur = FeLignes->Cellule(r, clRef);
        return false;
    }
    // Read again from the vector: PoserArticle may have inserted or removed rows, after which the
    // reference l must not be used.
    const TxLigneVente& posee = FPiece.Lignes[r];
    valeur = posee.Reference;
    message = AlertePrixLigne(r);
    // No combination is known yet. The choice waits for the end of the edit, and
    // CombinaisonsDifferees checks the row again because it may have changed by then.
    if (g1 == 0 && Est(posee.TypeArticle, "GAMME"))
        QMetaObject::invokeMethod(this, [this, r, id] { CombinaisonsDifferees(r, id); }, Qt::QueuedConnection);
    finCommune = true;
    return true;
}

// Takes the article off but leaves the designation, so the row can go on as a line of free text.
void TxVueFicheDevis::OterArticle(int r)
{
    TxLigneVente& l = FPiece.Lignes[r];
    l.IdArticle = 0;
    for (QString* s : {&l.Reference, &l.LienModule, &l.Unite, &l.CodeTva, &l.CompteVente, &l.TypeArticle,
                       &l.OriginePrix, &l.DetailTarif})
        s->clear();
    l.PrixRevient = l.PrixAchat = l.PrixUnitaireHt = Monnaie();
    l.FraisPourcent = l.Quantite = l.Remise = l.TauxTva = l.PoidsUnitaire = 0;
    l.Longueur = l.Largeur = l.Epaisseur = 0;
    l.IdTarifApplique = 0;
    // Relies on the column numbers from clUnite to clTva following each other: a column inserted
    // between them would be blanked too.
    for (int c = clUnite; c <= clTva; ++c)
        FeLignes->PoserCellule(r, c, QString());
    FeLignes->PoserCellule(r, clCompte, QString());
    FeLignes->PoserCellule(r, clTarif, QString());
    MajCouts(r, -1);
}

// Reads the number, then handles it by column. An emptied cell is a case of its own, which can
// mean a return to the price list rather than a zero.
bool TxVueFicheDevis::EcrireNombre(int r, int c, const QString& t, QString& valeur, QString& message)
{
    double v = 0;
    if (!LireNombreFeuille(t, v)) {
        message = Traduire("Un nombre est attendu.");
        return false;
    }
    TxLigneVente& l = FPiece.Lignes[r];
    const bool vide = t.isEmpty();
    if (c == clLong || c == clLarg || c == clEpais) {
        if (v < 0) {
            message = Traduire("Une dimension n'est pas négative.");
            return false;
        }
        l.PoserDimension(c == clLarg ? qdLargeur : c == clEpais ? qdEpaisseur : qdLongueur, v);
        // A dimension may change the quantity, which is rounded again to the unit's decimals and
        // shown, except when it is zero.
        l.Quantite = ArrondirQuantite(l.Quantite, DecimalesUnite(l.Unite));
        if (l.Quantite != 0)
            FeLignes->PoserCellule(r, clQte, TexteQuantite(l.Quantite, DecimalesUnite(l.Unite)));
        if (!vide)
            valeur = TexteNombre(c, v, FDecimalesPrix);
        return true;
    }
    if (c == clQte) {
        message = RefusQuantite(v, l);
        if (!message.isEmpty())
            return false;
        const int dec = DecimalesUnite(l.Unite);
        l.PoserQuantite(ArrondirQuantite(v, dec));
        MajDimensions(r);
        QuantitesComposants(r);
        // The price can depend on the quantity, so the price list is consulted after the
        // dimensions and components are up to date, and the price cell is rewritten if it applied.
        if (AppliquerTarifLigne(r, -1))
            FeLignes->PoserCellule(r, clPu, TexteNombre(clPu, l.PrixUnitaireHt.VersDouble(), FDecimalesPrix));
        if (!vide)
            valeur = TexteQuantite(l.Quantite, dec);
    } else if (c == clPu) {
        if (v < 0) {
            message = Traduire("Un prix n'est pas négatif.");
            return false;
        }
        // Emptying the price of an article gives up the typed price: the origin is cleared first,
        // then the price list sets the price again, or it becomes zero if none applies.
        if (vide && l.IdArticle > 0) {
            l.OriginePrix.clear();
            if (AppliquerTarifLigne(r, clPu))
                valeur = TexteNombre(clPu, l.PrixUnitaireHt.VersDouble(), FDecimalesPrix);
            else
                l.PrixUnitaireHt = Monnaie();
        } else {
            const Monnaie p = MontantSaisi(v);
            // Typing the price already there does not turn it into a manual one: 12.5 over 12.50
            // changes nothing, 12.6 marks the price as typed.
            if (l.IdArticle > 0 && std::fabs(p.VersDouble() - l.PrixUnitaireHt.VersDouble()) > 0.00001)
                MarquerPrixTape(r);
            l.PrixUnitaireHt = p;
            if (!vide)
                valeur = TexteNombre(clPu, v, FDecimalesPrix);
        }
        MajCouts(r, -1);
    } else if (c == clRemise) {
        message = RefusRemise(v, Session().RemiseMax());
        if (message.isEmpty() && !Session().RemiseAdmise(v))
            message = Traduire("Votre remise maximale est de %1 %.").arg(FormaterAuPlus(Session().RemiseMax(), 2));
        if (!message.isEmpty())
            return false;
        // Emptying a typed discount hands the line back to the price list, which may bring a
        // discount of its own. This is left aside when the composite imposes the price or the list
        // would give another price than the present one.
        if (vide && l.IdArticle > 0 && Est(l.OriginePrix, "MANUEL") && !PrixComposeImpose(r) && !TarifDonneAutrePrix(r)) {
            l.Remise = 0;
            l.OriginePrix.clear();
            if (AppliquerTarifLigne(r, clRemise)) {
                FeLignes->PoserCellule(r, clPu, TexteNombre(clPu, l.PrixUnitaireHt.VersDouble(), FDecimalesPrix));
                if (l.Remise != 0)
                    valeur = TexteNombre(clRemise, l.Remise, FDecimalesPrix);
            }
        } else {
            if (l.IdArticle > 0 && std::fabs(v - l.Remise) > 0.00001)
                MarquerPrixTape(r);
            l.Remise = v;
            if (!vide)
                valeur = TexteNombre(clRemise, v, FDecimalesPrix);
        }
    } else {
        // The remaining columns are costs. A margin or coefficient acts on the selling price, so
        // the price cell is rewritten, and the price is marked as typed when AppliquerCout reports
        // that it changed.
        message = RefusCout(c, v);
        if (!message.isEmpty())
            return false;
        const bool prix = AppliquerCout(l, c, v, vide, FDecimalesPrix);
        if (!vide)
            valeur = TexteNombre(c, v, FDecimalesPrix);
        MajCouts(r, c);
        if (c == clMarge || c == clCoef) {
            if (vide)
                valeur = TexteCout(l, c, FDecimalesPrix);
            else if (l.IdArticle > 0 && prix)
                MarquerPrixTape(r);
            FeLignes->PoserCellule(r, clPu, TexteNombre(clPu, l.PrixUnitaireHt.VersDouble(), FDecimalesPrix));
            if (!vide && l.CodeTva.isEmpty())
                ReprendreTvaLigne(r);
        }
        message = AlertePrixLigne(r);
        return true;
    }
    // A line without a tax code takes one as soon as a quantity or price is typed. A composite
    // line is left out.
    if ((c == clQte || c == clPu) && !vide && l.CodeTva.isEmpty() && !EstLigneCompose(r))
        ReprendreTvaLigne(r);
    if (c == clPu)
        message = AlertePrixLigne(r);
    return true;
}

// The code is searched without regard to case and stored as the table spells it. The account may
// depend on the tax code, so the former code is kept for comparison.
bool TxVueFicheDevis::EcrireTva(int r, const QString& t, QString& valeur, QString& message)
{
    TxLigneVente& l = FPiece.Lignes[r];
    const bool achat = FPiece.EstAchat();
    const QString ancien = l.CodeTva;
    if (!t.isEmpty()) {
        const double taux = TxPiecesVente::TauxDuCode(t);
        const QString code = Connexion().ScalaireChaine(
            QStringLiteral("SELECT TRIM(CODE) FROM TVA WHERE UPPER(CODE) = ?"), {t.toUpper()}, QString());
        if (code.isEmpty()) {
            message = Traduire("Aucun taux de TVA « %1 ».").arg(t);
            return false;
        }
        l.CodeTva = code;
        l.TauxTva = taux;
        valeur = code;
        l.ActualiserCompte(ancien, achat);
    } else {
        // The account goes with the code only if it is the one the former code gave; an account
        // typed by hand stays.
        if (!l.CompteVente.isEmpty() && l.CompteVente == TxPiecesVente::CompteDeLigne(l, ancien, achat))
            l.CompteVente.clear();
        l.CodeTva.clear();
        l.TauxTva = 0;
    }
    FeLignes->PoserCellule(r, clCompte, l.CompteVente);
    return true;
}

// Closing work shared by the accepted cells: composites are brought into line, the line's kind is
// settled, and the token's copy is renewed last, once the line has its final content.
void TxVueFicheDevis::FinCommune(int r, int c, const QString& t, QString& valeur, QString& message)
{
    if (c == clRemise || c == clTva || c == clCompte) {
        // A composite passes the value to its components and is then summed up again, so the text
        // shown is read back from the line. A change in a component goes the other way, up to its
        // parent.
        if (EstLigneCompose(r)) {
            PropagerAuxComposants(r, c);
            ResumerCompose(r);
            if (c == clTva)
                valeur = FPiece.Lignes[r].CodeTva;
            else if (c == clCompte)
                valeur = FPiece.Lignes[r].CompteVente;
        } else if (LigneParente(r) >= 0) {
            ResumerCompose(LigneParente(r));
        }
    }
    if (c == clRepr && EstLigneCompose(r))
        PropagerAuxComposants(r, clRepr);
    TxLigneVente& l = FPiece.Lignes[r];
    // The kind must be settled before the test on VIDE just below.
    PoserGenreApresSaisie(l);
    if (c != clRef && c != clLib && !t.isEmpty() && l.TypeLigne == QLatin1String("VIDE"))
        message = Traduire("Sans référence ni désignation, cette ligne ne sera pas enregistrée.");
    if (c != clRepr)
        RafraichirRepresentant(r);
    AttacherJeton(r);
}

// A trial computation of the totals. An exception becomes a message, which lets EcrireCellule
// restore the lines before the real recomputation starts.
bool TxVueFicheDevis::SecoursRecalcul(QString& message)
{
    try {
        FPiece.CalculerTotaux();
    } catch (const std::exception& e) {
        message = TexteException(e);
        return false;
    }
    return true;
}

// On entry valeur is the typed text, on success the text to show. A message may come with an
// accepted cell as a mere notice; false means refused. The order matters: save, write, common end,
// trial of the totals, then the full recomputation.
bool TxVueFicheDevis::EcrireCellule(int r, int c, QString& valeur, QString& message)
{
    message.clear();
    if (FeLignes->LectureSeule())
        return false;
    if (!FPiece.Modifiable()) {
        message = Traduire("Ce devis est transféré ou annulé : il ne se modifie plus.");
        return false;
    }
    CompleterLignes();
    if (r < 0 || r >= FPiece.Lignes.size())
        return false;
    // Nothing of the document changes when a text is refused, also when the
    // totals cannot hold what it gives. A reference may insert or remove
    // rows: everything is kept; any other cell touches its block only.
    const bool tout = c == clRef;
    // For a component the block starts at its parent: a cell in row 5, under a parent in row 3
    // whose block ends in row 7, saves rows 3 to 7.
    const int debut = tout ? 0 : (LigneParente(r) >= 0 ? LigneParente(r) : r);
    const int finBloc = tout ? int(FPiece.Lignes.size()) - 1 : std::min(FinDeBloc(debut), int(FPiece.Lignes.size()) - 1);
    const QVector<TxLigneVente> lignesAvant = tout ? FPiece.Lignes : FPiece.Lignes.mid(debut, finBloc - debut + 1);
    QVector<TxLigneFeuille> rangsAvant;
    for (int i = debut; i <= finBloc && i < FeLignes->NbLignes(); ++i)
        rangsAvant << FeLignes->Lignes(i);
    const QHash<qint64, TxLigneVente> jetonsAvant = tout ? FJetons : QHash<qint64, TxLigneVente>();
    auto rendre = [&] {
        // Put back in place, so that the refused cell stays in entry.
        if (tout) {
            FPiece.Lignes = lignesAvant;
            // The number of rows is made right at the end of the sheet, then each row is
            // rewritten. With 10 rows before and 13 after, rows 10 to 12 go and 0 to 9 are written
            // again, wherever the new ones had been inserted.
            const int avant = int(rangsAvant.size());
            if (FeLignes->NbLignes() > avant)
                FeLignes->OterRangees(avant, FeLignes->NbLignes() - 1);
            else if (FeLignes->NbLignes() < avant)
                FeLignes->InsererRangees(FeLignes->NbLignes(), rangsAvant.mid(FeLignes->NbLignes()));
            for (int i = 0; i < avant; ++i)
                FeLignes->PoserRangee(i, rangsAvant[i]);
            FJetons = jetonsAvant;
            return;
        }
        for (int i = 0; i < lignesAvant.size() && debut + i < FPiece.Lignes.size(); ++i)
            FPiece.Lignes[debut + i] = lignesAvant[i];
        for (int i = 0; i < rangsAvant.size(); ++i) {
            FeLignes->PoserRangee(debut + i, rangsAvant[i]);
            RafraichirJeton(debut + i);
        }
    };
    const QString t = Rogner(valeur);
    // Must come after the copy above. Qt's containers share their data until a write, and this
    // access separates the document's lines from lignesAvant; a reference taken earlier would
    // write into the saved lines.
    TxLigneVente& l = FPiece.Lignes[r];
    bool accepte = true, fin = true;
    switch (c) {
    case clRef:
        accepte = EcrireReference(r, t, valeur, message, fin);
        break;
    case clLib: {
        // Starts from the raw text rather than t: spaces at the front are kept as indentation, and
        // only those at the end are cut.
        QString lib = valeur;
        while (!lib.isEmpty() && lib.back().isSpace())
            lib.chop(1);
        if (lib.size() > 2000) {
            message = Traduire("La désignation ne peut pas dépasser 2 000 caractères (%1).").arg(lib.size());
            return false;
        }
        l.Libelle = lib;
        break;
    }
    case clUnite:
        l.Unite = t;
        break;
    case clLong: case clLarg: case clEpais: case clQte: case clPu: case clRemise:
    case clPr: case clMarge: case clAchat: case clFraisPct: case clCoef:
        accepte = EcrireNombre(r, c, t, valeur, message);
        break;
    case clTva:
        accepte = EcrireTva(r, t, valeur, message);
        break;
    case clCompte:
        l.CompteVente = AjusterCompte(t);
        valeur = l.CompteVente;
        break;
    case clPoste:
        l.Poste = t;
        break;
    case clRepr: {
        const QString dossier = FPiece.EstAchat() ? QString() : CodeRepresentant(FPiece.IdRepresentant);
        // Zero means that the line follows the document's representative. Typing that same code
        // therefore stores no choice of its own, and the line will follow a later change.
        if (t.isEmpty() || Egal(t, dossier)) {
            l.IdRepresentant = 0;
            valeur = dossier;
            break;
        }
        const int32_t id = RepresentantParCode(t);
        if (id <= 0) {
            message = Traduire("Aucun représentant « %1 ».").arg(t);
            return false;
        }
        l.IdRepresentant = id;
        break;
    }
    case clRefFou:
        l.ReferenceFournisseur = t;
        break;
    case clIngr:
        l.Ingredient = Egal(t, Traduire("Oui"));
        valeur = l.Ingredient ? Traduire("Oui") : QString();
        break;
    default:
        // Columns from clZones on are the extra zones, in the order of FZonesLigne. This branch
        // returns before FinCommune, so it renews the token's copy itself.
        if (c >= clZones) {
            const int k = c - clZones;
            if (k >= FZonesLigne.size())
                return false;
            QVariant v;
            QString refus;
            if (!TxZones::ValeurSaisie(FZonesLigne[k], valeur, v, refus)) {
                message = refus;
                return false;
            }
            TxZones::PoserValeur(l.Zones, FZonesLigne[k].Nom, v);
            valeur = TxZones::TexteValeur(FZonesLigne[k], v);
            AttacherJeton(r);
            return true;
        }
        break;
    }
    if (!accepte) {
        rendre();
        return false;
    }
    // The size is tested again because a reference may have removed rows.
    if (fin && r < FPiece.Lignes.size())
        FinCommune(r, c, t, valeur, message);
    if (fin) {
        QString refus;
        if (!SecoursRecalcul(refus)) {
            rendre();
            message = refus;
            return false;
        }
        // Cleared first, so that only a message from this recomputation can show. It gives way to
        // a message about the cell itself.
        FMessageRecalcul.clear();
        Recalculer(true);
        if (message.isEmpty())
            message = FMessageRecalcul;
        MajEtatControles();
        MajInfoLigne();
    }
    return true;
}

void TxVueFicheDevis::PoserConditionsPort(Monnaie port, Monnaie seuil, bool manuel)
{
    FPortClient = port;
    FSeuilFranco = seuil;
    FPortManuel = manuel;
}

// ----- Representatives of lines

QString TxVueFicheDevis::CodeRepresentant(int32_t id)
{
    // The loaded list is tried first, and the database is asked for an id that is not in it. A
    // failed query gives an empty code, since this serves display.
    if (id <= 0)
        return {};
    for (const TxCodeLibelle& e : TxReferences::Representants())
        if (e.Donnee == id)
            return e.Code;
    try {
        return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM TIERS WHERE ID_TIERS = ?"), {id}, {}));
    } catch (const std::exception&) {
        return {};
    }
}

// The reverse search. It returns 0 for an empty or unknown code and also when the query fails,
// which EcrireCellule reports as an unknown representative.
int32_t TxVueFicheDevis::RepresentantParCode(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return 0;
    for (const TxCodeLibelle& e : TxReferences::Representants())
        if (Egal(e.Code, c))
            return e.Donnee;
    try {
        return Connexion().ScalaireEntier(
            QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE UPPER(CODE) = ? AND TYPE_TIERS = 'REPRESENTANT'"),
            {c.toUpper()}, 0);
    } catch (const std::exception&) {
        return 0;
    }
}

QString TxVueFicheDevis::CodeRepresentantLigne(const TxLigneVente& l)
{
    return CodeRepresentant(l.IdRepresentant > 0 ? l.IdRepresentant : FPiece.IdRepresentant);
}

// Shows the line's own representative or else the document's, on article and discount lines. The
// cell is written only when its text differs.
void TxVueFicheDevis::RafraichirRepresentant(int r)
{
    if (FPiece.EstAchat() || r < 0 || r >= FPiece.Lignes.size() || r >= FeLignes->NbLignes())
        return;
    const TxLigneVente& l = FPiece.Lignes[r];
    const bool montre = (l.EstArticle() || l.EstRemise()) && !l.EstVide();
    const QString texte = montre ? CodeRepresentantLigne(l) : QString();
    if (!Egal(texte, FeLignes->Cellule(r, clRepr)))
        FeLignes->PoserCellule(r, clRepr, texte);
}

// ----- Work after the reference cell's edit

int TxVueFicheDevis::DemanderRemplacement(int r, int32_t idArticle)
{
    // Returns 0 to replace, 1 to add below and 2 to give up. Any other answer from the dialog
    // counts as giving up. If the article's caption cannot be read, the question is still asked
    // without it.
    const TxLigneVente& l = FPiece.Lignes[r];
    QString legende;
    try {
        legende = Connexion().ScalaireChaine(
            QStringLiteral("SELECT TRIM(CODE) || ' - ' || TRIM(LIBELLE) FROM ARTICLES WHERE ID_ARTICLE = ?"),
            {idArticle}, QString());
    } catch (const std::exception&) {
    }
    const int choix = ChoisirParmi(TxPhrase::DuProgramme(TexteRemplacement(r, l, legende, FDecimalesPrix, DecimalesUnite(l.Unite))),
                                   {Traduire("Oui"), Traduire("Non"), Traduire("Annuler")}, TxGenreDialogue::gdQuestion, {}, 0);
    return choix == 0 ? 0 : choix == 1 ? 1 : 2;
}

void TxVueFicheDevis::RemplacementDiffere()
{
    int r = FRempLigne;
    const int32_t id = FRempId;
    // Cleared before the dialog opens, so that a second queued call finds no row to work on. The
    // row and the document are checked again because this runs after the edit.
    FRempLigne = -1;
    CompleterLignes();
    if (r < 0 || r >= FPiece.Lignes.size() || id <= 0 || !FPiece.Modifiable())
        return;
    const int choix = DemanderRemplacement(r, id);
    if (choix == 2)
        return;
    // "Non" keeps the existing line and places the article on a new row just below.
    if (choix == 1) {
        InsererRangee(r + 1);
        ++r;
    }
    QString erreur;
    if (!PoserArticle(r, id, erreur, FRempG1, FRempG2, 0)) {
        if (!erreur.isEmpty())
            FeLignes->Dire(erreur, true);
        return;
    }
    // ChoisirCombinaisons does its own recomputation and cursor move, hence the return.
    if (FRempG1 == 0 && Est(FPiece.Lignes[r].TypeArticle, "GAMME")) {
        ChoisirCombinaisons(r, id);
        return;
    }
    Recalculer();
    MajEtatControles();
    MarquerModifiee();
    PlacerCurseur(r, clQte);
    FeLignes->Dire(AlertePrixLigne(r), false);
}

void TxVueFicheDevis::CombinaisonsDifferees(int r, int32_t idArticle)
{
    CompleterLignes();
    // The choice is dropped if the row now holds another article or already has its combination.
    if (r >= 0 && r < FPiece.Lignes.size() && FPiece.Lignes[r].IdArticle == idArticle
        && FPiece.Lignes[r].IdLigneGamme1 == 0)
        ChoisirCombinaisons(r, idArticle);
}

void TxVueFicheDevis::ChoisirCombinaisons(int r, int32_t idArticle)
{
    CompleterLignes();
    if (r < 0 || r >= FPiece.Lignes.size())
        return;
    QVector<TxQuantiteGamme> reponses;
    // With no handler set, this counts as no choice made.
    const bool choisi = SurSaisirQuantitesParGamme
        && SurSaisirQuantitesParGamme(idArticle, FPiece.Lignes[r].Libelle,
                                      std::max(0, DecimalesUnite(FPiece.Lignes[r].Unite)), InfoCombinaison(idArticle),
                                      reponses);
    if (!choisi || reponses.isEmpty()) {
        // The article was already placed on the row without a combination, so giving up removes
        // the whole row.
        SupprimerRangees(r, r);
        Recalculer();
        MajEtatControles();
        MarquerModifiee();
        PlacerCurseur(std::min(r, FeLignes->NbLignes() - 1), clRef);
        FeLignes->Dire(Traduire("Article à gammes : sans combinaison choisie, la ligne ne se pose pas."), false);
        return;
    }
    // The first answer reuses row r and each further one gets a new row below. Three answers from
    // row 4 fill rows 4, 5 and 6, and the cursor ends on row 6.
    for (int k = 0; k < reponses.size(); ++k) {
        if (k > 0)
            InsererRangee(r + k);
        QString erreur;
        if (!PoserArticle(r + k, idArticle, erreur, reponses[k].Id1, reponses[k].Id2, reponses[k].Quantite)
            && !erreur.isEmpty())
            FeLignes->Dire(erreur, true);
    }
    Recalculer();
    MajEtatControles();
    MarquerModifiee();
    PlacerCurseur(r + int(reponses.size()) - 1, clQte);
}

void TxVueFicheDevis::PlacerCurseur(int ligne, int colonne)
{
    // A cell in entry follows the cursor: the sheet's current cell and its
    // editor stay one.
    if (FeLignes->EnEdition())
        FeLignes->AllerA(ligne, colonne, true);
    else
        FeLignes->PoserCourante(ligne, colonne);
}

// Gives back the line saved by PoserArticle. It works once per placement, as the index is cleared,
// and does nothing if the row no longer holds the article that was placed.
void TxVueFicheDevis::AnnulerArticle()
{
    const int r = FRemplaceIndex;
    if (r < 0 || r >= FPiece.Lignes.size() || r >= FeLignes->NbLignes() || !FPiece.Modifiable())
        return;
    FRemplaceIndex = -1;
    if (FPiece.Lignes[r].IdArticle != FRemplaceArticle)
        return;
    SupprimerComposants(r);
    TxLigneFeuille rang = FRemplaceFeuille;
    // The row keeps its present token, not the saved one, and AttacherJeton then stores the
    // restored line under it.
    rang.Donnee = FeLignes->Lignes(r).Donnee;
    FeLignes->RemplacerLigne(r, rang);
    FPiece.Lignes[r] = FRemplaceModele;
    AttacherJeton(r);
    Recalculer();
    MajEtatControles();
    MarquerModifiee();
    FeLignes->Dire(Traduire("La ligne est rendue telle qu'elle était avant l'article."), false);
    FeLignes->PoserCourante(r, clRef);
}

} // namespace zov
