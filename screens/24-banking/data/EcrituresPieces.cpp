/*
 * Turns one side's invoices, credit notes and deposits of a period into accounting entries added
 * to FP.Ecritures. PreparerPieces selects the ids, then loads each document and hands it to
 * EcrirePiece, which builds a signed entry: third party, products, charges, VAT, deducted
 * deposits, then conversion to euros. The remaining methods find the accounts, VAT codes and
 * exchange rates it needs. Each split gives its rounding remainder to one chosen line, so the
 * parts add up to the amount split. Problems in a document are reported through Signaler and the
 * run goes on to the next one.
 */
#include "screens/24-banking/data/EcrituresPieces.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/AcomptesPiece.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/documents/Ventes.h"

#include <QMap>

#include <cmath>
#include <typeinfo>

namespace zov {

namespace {

// Stands in for an account while a deposit's lines are summed; EcrirePiece later turns it into a
// line on the third party's deposit account.
const QString Acompte = QStringLiteral("*ACOMPTE*");
// Separates account from rate in the parTaux keys, so that a search for account 701 does not also
// catch the keys of 7010.
const QChar Separateur(1);

// Rates are doubles, so they are compared with a tolerance: 20 and 20.00005 count as the same
// rate.
bool MemeTaux(double a, double b) { return std::abs(a - b) <= 0.0001; }

QString Message(const char* texte, const QVariantList& valeurs)
{
    return Format(Traduire(QString::fromUtf8(texte)), valeurs);
}

QString JourTexte(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

Monnaie Abs(Monnaie m) { return m < Monnaie() ? -m : m; }

// The VAT of one rate of the deposits deducted.
struct TxTvaDeduite {
    double Taux = 0;
    Monnaie Tva;
    // Comes from the first deposit found with this rate; later ones only add to Tva.
    QString Code;
};

} // namespace

// Makes accounts padded to different lengths comparable: "70700000" and "707" both give "707". One
// character is always kept of a text made only of zeros, so "000" gives "0".
QString SansZerosFinaux(const QString& compte)
{
    QString c = Rogner(compte);
    while (c.size() > 1 && c.endsWith(u'0'))
        c.chop(1);
    return c;
}

// Drafts are left out, and so are cancelled documents whose total is zero; a cancelled document
// that still has a total is kept. The order by date and number becomes the order of the entries.
QString TxPreparateur::SqlPieces(bool achats) const
{
    return QStringLiteral("SELECT P.ID_PIECE FROM ") + (achats ? QStringLiteral("PIECES_ACHAT") : QStringLiteral("PIECES_VENTE"))
           + QStringLiteral(" P WHERE P.TYPE_PIECE IN (:F, :A, :AC, :AA) AND P.ETAT <> :B"
                            "   AND P.DATE_PIECE BETWEEN :DU AND :AU"
                            "   AND NOT (COALESCE(P.SUIVI, '') = :ANN AND COALESCE(P.TOTAL_TTC, 0) = 0)")
           + FiltreNonTransferes(QStringLiteral("P"), QStringLiteral("ID_PIECE")) + QStringLiteral(" ORDER BY P.DATE_PIECE, P.NUMERO");
}

void TxPreparateur::PreparerPieces(bool achats)
{
    // The ids are read in full and the query released at the end of the block, before the loop
    // starts loading documents and running queries of its own.
    QVector<qint64> ids;
    {
        auto q = Connexion().Requete(SqlPieces(achats));
        q->Lier(QStringLiteral("F"), achats ? QStringLiteral("FACFOU") : QStringLiteral("FACCLI"));
        q->Lier(QStringLiteral("A"), achats ? QStringLiteral("AVOFOU") : QStringLiteral("AVOCLI"));
        q->Lier(QStringLiteral("AC"), achats ? QStringLiteral("ACOFOU") : QStringLiteral("ACOCLI"));
        q->Lier(QStringLiteral("AA"), achats ? QStringLiteral("AVAFOU") : QStringLiteral("AVACLI"));
        q->Lier(QStringLiteral("B"), QStringLiteral("BROUILLON"));
        q->Lier(QStringLiteral("DU"), FP.Du.VersDate());
        q->Lier(QStringLiteral("AU"), FP.Au.VersDate());
        q->Lier(QStringLiteral("ANN"), QStringLiteral("ANNULE"));
        q->Lier(QStringLiteral("N"), achats ? QStringLiteral("ACHAT") : QStringLiteral("VENTE"));
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
            ids << q->Champ(0).Entier64();
    }
    for (qint64 id : ids) {
        const TxPieceVente p = TxPiecesVente::Charger(id);
        if (!p.Existant)
            continue;
        // A document whose amounts cannot be computed is a message like
        // any other; only database errors go up.
        try {
            EcrirePiece(p);
        } catch (const EZov& e) {
            Signaler(Message("%s : %s", {p.NumeroAffiche(), e.Message()}));
        } catch (const Exception& e) {
            // Compares the exact type: a plain Exception becomes a message, while a class derived
            // from it is thrown on and stops the preparation.
            if (typeid(e) != typeid(Exception))
                throw;
            Signaler(Message("%s : %s", {p.NumeroAffiche(), e.Message()}));
        }
    }
}

void TxPreparateur::EcrirePiece(const TxPieceVente& p)
{
    const bool achat = p.EstAchat();
    const bool depot = p.EstAcompte() || p.EstAvoirAcompte();
    // Gives the third party's sign: +1 for a sales invoice or a purchase credit note, -1 for a
    // purchase invoice or a sales credit note. Product and VAT lines take the opposite, so a sale
    // of 120 with 20 of VAT gives +120, -100 and -20, which add up to zero.
    int s = achat ? -1 : 1;
    if (p.EstAvoir() || p.EstAvoirAcompte())
        s = -s;
    // DeduireAcomptes picks the payer by the same rule; the two must agree, or a deposit would be
    // deducted from another third party than the one invoiced.
    const int32_t t = p.IdTiersPayeur > 0 ? p.IdTiersPayeur : p.IdTiers;
    const QString numero = p.NumeroAffiche();

    TxEcriture e;
    e.Journal = Rogner(achat ? FO.JournalAchats : FO.JournalVentes).toUpper();
    e.JournalLib = Traduire(achat ? QStringLiteral("Achats") : QStringLiteral("Ventes"));
    e.Numero = numero;
    e.DateEcriture = p.DatePiece.SansHeure();
    e.PieceRef = numero;
    e.PieceDate = e.DateEcriture;
    // On a purchase the supplier's own reference and date replace ours as the supporting document,
    // when filled in; the entry's number and date stay ours.
    if (achat) {
        if (!Rogner(p.ReferenceFournisseur).isEmpty())
            e.PieceRef = Rogner(p.ReferenceFournisseur);
        if (!p.DateDocumentFournisseur.EstVide())
            e.PieceDate = p.DateDocumentFournisseur.SansHeure();
    }
    e.TypePiece = p.TypePiece;
    e.CreeLe = p.CreeLe;
    e.CreePar = p.NomUtilisateur;
    e.Devise = Rogner(p.Devise).toUpper();
    // An empty currency means euros, and the conversion further down is then skipped.
    if (e.Devise == u"EUR")
        e.Devise.clear();

    if (p.EstAvoir() || p.EstAvoirAcompte())
        FSorte = achat ? leAvoirFou : leAvoir;
    else if (p.EstAcompte())
        FSorte = achat ? leAcompteFou : leAcompte;
    else
        FSorte = achat ? leFactureFou : leFacture;

    // Starts from blank values so that nothing of the previous document reaches this label. FSorte
    // and FV must both be set before FL.Debut is called.
    FV = TxValeursLibelle();
    FV.Numero = numero;
    FV.DateEcriture = JourTexte(e.DateEcriture);
    const TxTiersCompta tiers = TiersCompta(t, achat);
    FV.CodeTiers = tiers.Code;
    FV.NomTiers = tiers.Nom;
    FV.Reference = Rogner(achat ? p.ReferenceFournisseur : p.ReferenceClient);
    FV.Journal = e.Journal;
    e.Libelle = FL.Debut(FSorte, FV);

    // Product amounts per account, and per account and rate.
    QMap<QString, Monnaie> parCompte;
    // Keeps the amounts before the footer discount; they serve below only as weights for sharing
    // an account between its rates.
    QMap<QString, Monnaie> parTaux;
    Monnaie h;
    for (const TxLigneVente& l : p.Lignes) {
        if (!l.Compte() || l.MontantHt.EstNul())
            continue;
        QString compte = depot ? Acompte : CompteDeLigne(p, l);
        if (compte.isEmpty()) {
            Signaler(Message("%s : la ligne « %s » n'a pas de compte : renseignez-le sur la fiche de son article ou de sa famille "
                             "(onglet Comptabilité), ou pour le taux de TVA %s (Administration ▸ Taux de TVA, grille « Comptes de "
                             "charges et de produits »).",
                             {numero, l.Libelle, l.CodeTva}));
            // The placeholder keeps the amount in the entry; dropping the line would leave the
            // entry unbalanced on top of the missing account already reported.
            compte = QStringLiteral("?");
        }
        parCompte[compte] += l.MontantHt;
        parTaux[compte + Separateur + TexteTauxCompta(l.TauxTva)] += l.MontantHt;
        h += l.MontantHt;
    }

    // The footer discount, negative free lines included, spread over the
    // accounts in their ordinal order; the largest takes the rounding.
    Monnaie d = p.TotalRemisePied;
    for (const TxLigneLibre& l : p.Libres)
        if (l.Montant < Monnaie())
            d -= l.Montant;
    if (!parCompte.isEmpty()) {
        QString plusGrand;
        // Starting below zero lets an account whose lines cancel out to 0 still be chosen. On a
        // tie the first account in key order stays.
        Monnaie plusGrandMontant(-1);
        for (auto it = parCompte.cbegin(); it != parCompte.cend(); ++it)
            if (Abs(*it) > plusGrandMontant) {
                plusGrand = it.key();
                plusGrandMontant = Abs(*it);
            }
        Monnaie somme;
        for (auto it = parCompte.begin(); it != parCompte.end(); ++it) {
            // A discount of 10 over three accounts of 100 gives 3.33 each, 9.99 in all; the
            // missing 0.01 then comes off the first, leaving 96.66, 96.67 and 96.67. When the
            // lines total zero, no share can be computed and the whole discount goes to the
            // largest account.
            const Monnaie part = (h.EstNul() || d.EstNul()) ? Monnaie() : PartAuCentime(d, *it, h);
            *it -= part;
            somme += part;
        }
        if (somme != d)
            parCompte[plusGrand] -= d - somme;
    }

    // Third party first, then the product lines.
    AjouterLigne(e, LigneTiers(t, achat, false, p.TotalTtc * s, QString()));
    const QString libelleProduits = Traduire(achat ? QStringLiteral("Achats") : QStringLiteral("Ventes"));
    const TxGroupeEcritures groupe = TxComptabilite::GroupeDe(FSorte);
    for (auto it = parCompte.cbegin(); it != parCompte.cend(); ++it) {
        const QString& compte = it.key();
        const QString prefixe = compte + Separateur;
        QStringList taux;
        QVector<Monnaie> montants;
        Monnaie w;
        // The map is sorted, so the keys of one account follow each other and the loop can stop at
        // the first one without the prefix.
        for (auto j = parTaux.lowerBound(prefixe); j != parTaux.cend() && j.key().startsWith(prefixe); ++j) {
            taux << j.key().mid(prefixe.size());
            montants << *j;
            w += *j;
        }
        const TxSorteLigne k = compte == Acompte ? llAcompte : llProduit;
        const Monnaie m = *it;
        QVector<std::pair<QString, Monnaie>> parts;
        // An account is split by rate only when the label format for this kind of line uses the
        // rate; otherwise it stays one line. The discounted amount is shared by the weights before
        // discount: 270 left of 200 at one rate and 100 at another gives 180 and 90.
        if (taux.size() >= 2 && FL.Cite(groupe, k, QStringLiteral("Taux")) && !w.EstNul()) {
            int principal = 0;
            for (int i = 1; i < montants.size(); ++i)
                if (Abs(montants[i]) > Abs(montants[principal]))
                    principal = i;
            Monnaie somme;
            for (int i = 0; i < taux.size(); ++i) {
                parts.append({taux[i], PartAuCentime(m, montants[i], w)});
                somme += parts.last().second;
            }
            parts[principal].second += m - somme;
        } else {
            parts.append({taux.size() == 1 ? taux.first() : QString(), m});
        }
        for (const auto& [texte, part] : parts) {
            if (k == llAcompte)
                AjouterLigne(e, LigneTiers(t, achat, true, -part * s, texte));
            else
                AjouterLigne(e, NouvelleLigne(compte, libelleProduits, -part * s, llProduit, texte));
        }
    }

    // Freight, charges, positive free lines, cash discount.
    const auto tauxSi = [](const QString& code, double taux) { return Rogner(code).isEmpty() ? QString() : TexteTauxCompta(taux); };
    AjouterLigne(e, NouvelleLigne(achat ? FO.PortAchats : FO.PortVentes,
                                  Traduire(achat ? QStringLiteral("Port sur achats") : QStringLiteral("Port facturé")), -p.PortHt * s,
                                  llFrais, tauxSi(p.PortCodeTva, p.PortTauxTva)));
    AjouterLigne(e, NouvelleLigne(achat ? FO.FraisAchats : FO.FraisVentes,
                                  Traduire(achat ? QStringLiteral("Frais sur achats") : QStringLiteral("Frais facturés")),
                                  -p.FraisHt * s, llFrais, tauxSi(p.FraisCodeTva, p.FraisTauxTva)));
    for (int i = 0; i < int(p.Libres.size()); ++i) {
        const TxLigneLibre& l = p.Libres[i];
        // Negative free lines were already counted in the footer discount; taking them here would
        // book them twice.
        if (l.Montant <= Monnaie())
            continue;
        QString compte = achat ? FO.FraisAchats : FO.FraisVentes;
        // Rang counts from 1 while i counts from 0, so a rank of 0 matches no free line.
        if (!achat && !Rogner(FO.IngredientsVentes).isEmpty() && p.Ingredients.Rang == i + 1)
            compte = FO.IngredientsVentes;
        AjouterLigne(e, NouvelleLigne(compte, Rogner(l.Libelle).isEmpty() ? Traduire(QStringLiteral("Frais")) : l.Libelle, -l.Montant * s,
                                      llFrais, tauxSi(l.CodeTva, l.TauxTva)));
    }
    // The cash discount takes the third party's sign, opposite to the product lines, because it
    // reduces what they record.
    AjouterLigne(e, NouvelleLigne(achat ? FO.EscompteObtenu : FO.EscompteAccorde,
                                  Traduire(achat ? QStringLiteral("Escomptes obtenus") : QStringLiteral("Escomptes accordés")),
                                  p.TotalEscompte * s, llFrais, QString()));

    // VAT per rate; a forced total puts its difference on the largest base.
    const QVector<TxVentilationTva> ventilation = TxPiecesVente::VentilationTva(p);
    Monnaie sommeTva;
    int plusGrandeBase = -1;
    for (int i = 0; i < ventilation.size(); ++i) {
        sommeTva += ventilation[i].Tva;
        if (plusGrandeBase < 0 || Abs(ventilation[i].Base) > Abs(ventilation[plusGrandeBase].Base))
            plusGrandeBase = i;
    }
    // With 20.00 computed over the rates and a document total of 20.01, the 0.01 goes to the rate
    // with the largest base, so the entry carries the VAT printed in the document total.
    const Monnaie delta = p.TotalTva - sommeTva;
    const QString libelleTva = Traduire(achat ? QStringLiteral("TVA déductible") : QStringLiteral("TVA collectée"));
    for (int i = 0; i < ventilation.size(); ++i) {
        const TxVentilationTva& v = ventilation[i];
        const Monnaie montant = i == plusGrandeBase ? v.Tva + delta : v.Tva;
        if (montant.EstNul())
            continue;
        const QString compte = CompteTva(CodeTvaDuTaux(p, v.Taux), achat);
        if (compte.isEmpty())
            Signaler(Message("%s : le taux de TVA %s n'a pas de compte de TVA %s (Administration ▸ Taux de TVA).",
                             {numero, TexteTauxPourcent(v.Taux),
                              Traduire(achat ? QStringLiteral("déductible") : QStringLiteral("collectée"))}));
        AjouterLigne(e, NouvelleLigne(compte, libelleTva + u' ' + TexteTauxPourcent(v.Taux), -montant * s, llTva, TexteTauxCompta(v.Taux)));
    }
    if (ventilation.isEmpty() && !p.TotalTva.EstNul())
        Signaler(Message("%s : de la TVA sans taux dans la ventilation.", {numero}));

    // Comes before the currency conversion, so the deduction lines are converted along with the
    // others.
    if (p.EstFacture() && !p.AcomptesFactures.EstNul())
        DeduireAcomptes(e, p);

    if (!e.Devise.isEmpty()) {
        const double cours = CoursDevise(e.Devise, e.DateEcriture);
        if (cours <= 0) {
            Signaler(Message("%s : pas de cours de la devise %s au %s (Administration ▸ Devises).", {numero, e.Devise, JourTexte(e.DateEcriture)}));
        } else {
            for (TxLigneEcriture& l : e.Lignes) {
                l.MontantDevise = l.Montant;
                l.Montant = MontantAuCentime(l.Montant.VersDouble() * cours);
            }
            // Rounding each line can unbalance the entry: at 0.333, +3.00 becomes 1.00 and three
            // lines of -1.00 become -0.33 each, leaving 0.01. The first line takes it and becomes
            // 0.99.
            const Monnaie solde = e.Solde();
            if (!e.Lignes.isEmpty() && !solde.EstNul())
                e.Lignes.first().Montant -= solde;
        }
    }

    // Ties the entry to its source document; the last value is true while the document has no
    // validation date.
    e.Elements << TxElementTransfert{achat ? QStringLiteral("ACHAT") : QStringLiteral("VENTE"), p.Id, p.ValideeLe.EstVide()};
    // The entry is stored only at the very end, so an exception caught in PreparerPieces leaves no
    // half-built entry behind.
    FP.Ecritures << e;
}

// Moves the deducted amount from the third party to its deposit account and reverses the deposit's
// VAT. For a sale with a deposit of 120 including 20 of VAT, it adds -120 on the third party, +20
// on VAT and +100 on the deposit account, which cancels the -100 booked there by the deposit's own
// entry.
void TxPreparateur::DeduireAcomptes(TxEcriture& e, const TxPieceVente& p)
{
    const bool achat = p.EstAchat();
    const int s = achat ? -1 : 1;
    const int32_t t = p.IdTiersPayeur > 0 ? p.IdTiersPayeur : p.IdTiers;
    const Monnaie deduit = p.AcomptesFactures;

    Monnaie total;
    QVector<TxTvaDeduite> tva;
    for (qint64 id : TxPiecesVente::AcomptesDeduits(p.Id)) {
        const TxPieceVente a = TxPiecesVente::Charger(id);
        if (!a.Existant)
            continue;
        total += a.TotalTtc;
        for (const TxVentilationTva& v : TxPiecesVente::VentilationTva(a)) {
            int i = 0;
            while (i < tva.size() && !MemeTaux(tva[i].Taux, v.Taux))
                ++i;
            if (i == tva.size())
                tva.append({v.Taux, Monnaie(), CodeTvaDuTaux(a, v.Taux)});
            tva[i].Tva += v.Tva;
        }
    }

    // With no deposit found, or totals that cancel out, there is no VAT to apportion: the whole
    // amount goes to the deposit account.
    if (total.EstNul()) {
        AjouterLigne(e, LigneTiers(t, achat, false, -deduit * s, QString()));
        AjouterLigne(e, LigneTiers(t, achat, true, deduit * s, QString()));
        return;
    }
    AjouterLigne(e, LigneTiers(t, achat, false, -deduit * s, QString()));
    const QString libelleTva = Traduire(achat ? QStringLiteral("TVA déductible") : QStringLiteral("TVA collectée"));
    Monnaie reste = deduit;
    for (const TxTvaDeduite& v : tva) {
        // A full deduction takes the VAT as it is; a partial one takes its share, so 60 deducted
        // from 120 with 20 of VAT gives 10. Whatever is left in reste goes to the deposit account,
        // rounding included, so these lines always cancel out.
        const Monnaie d = deduit == total ? v.Tva : PartAuCentime(v.Tva, deduit, total);
        reste -= d;
        AjouterLigne(e, NouvelleLigne(CompteTva(v.Code, achat), libelleTva + u' ' + TexteTauxPourcent(v.Taux), d * s, llTva,
                                      TexteTauxCompta(v.Taux)));
    }
    AjouterLigne(e, LigneTiers(t, achat, true, reste * s, QString()));
}

// The account on the line itself comes first, then the default for its side. An empty result is
// possible, and EcrirePiece reports it.
QString TxPreparateur::CompteDeLigne(const TxPieceVente& p, const TxLigneVente& l) const
{
    QString a = Rogner(l.CompteVente);
    if (p.EstAchat()) {
        // A sales account carried over from the article does not count on a purchase.
        if (!a.isEmpty() && a.startsWith(u'7')
            && SansZerosFinaux(a) == SansZerosFinaux(TxPiecesVente::CompteDeLigne(l, l.CodeTva, false)))
            a.clear();
        if (a.isEmpty())
            a = Rogner(TxPiecesVente::CompteAchatDeLigne(l, l.CodeTva));
    } else if (a.isEmpty()) {
        a = Rogner(TxPiecesVente::CompteDeLigne(l, l.CodeTva, false));
    }
    return a;
}

// Looks first in the document itself, so that when several codes share a rate the one actually
// used decides the VAT account. The first active code of that rate in the TVA table is only a last
// resort, and the result is empty when there is none.
QString TxPreparateur::CodeTvaDuTaux(const TxPieceVente& p, double taux) const
{
    for (const TxLigneVente& l : p.Lignes)
        if (l.Compte() && !Rogner(l.CodeTva).isEmpty() && MemeTaux(l.TauxTva, taux))
            return Rogner(l.CodeTva);
    if (!Rogner(p.PortCodeTva).isEmpty() && MemeTaux(p.PortTauxTva, taux))
        return Rogner(p.PortCodeTva);
    if (!Rogner(p.FraisCodeTva).isEmpty() && MemeTaux(p.FraisTauxTva, taux))
        return Rogner(p.FraisCodeTva);
    for (const TxLigneLibre& l : p.Libres)
        if (!Rogner(l.CodeTva).isEmpty() && MemeTaux(l.TauxTva, taux))
            return Rogner(l.CodeTva);
    return Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT FIRST 1 CODE FROM TVA WHERE ACTIF AND ABS(COALESCE(TAUX, 0) - ?) < 0.0001 ORDER BY CODE"), {taux}, QString()));
}

// Returns the euro value of one unit of the currency, from the latest rate on or before the date:
// at 0.90, 100 becomes 90.00. 0 means no rate was found, which EcrirePiece reports instead of
// converting.
double TxPreparateur::CoursDevise(const QString& devise, DateHeure date) const
{
    auto q = Connexion().Requete(
        QStringLiteral("SELECT FIRST 1 VALEUR_EURO FROM DEVISES_COURS WHERE CODE = :C AND DATE_COURS <= :D ORDER BY DATE_COURS DESC"));
    q->Lier(QStringLiteral("C"), devise);
    q->Lier(QStringLiteral("D"), date.VersDate());
    return q->Ouvrir() ? q->Champ(0).Double() : 0;
}

} // namespace zov
