/*
 * Holds the rules of payment entry apart from its widgets: how an amount spreads over instalments,
 * what a cell edit may change, which buttons are live and what the texts say. LigneAPoser turns an
 * instalment into a working line, Proposer or EcrireLigneAPoser then sets its APoser, and
 * PosesDesLignes turns the result into the allocations to save. Amounts are signed throughout,
 * credit notes being negative, so limits compare sign and size separately. EtatReglement derives
 * the payment's state once for the buttons and the state text, while LigneAPoserFigee takes that
 * state to lock lines. Nothing is stored between calls: the caller owns the lines.
 */
#include "screens/23-payments/ReglesReglement.h"

#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/Ventes.h"

#include <QLocale>

namespace zov {

namespace {

int Signe(Monnaie m) { return m > Monnaie() ? 1 : (m < Monnaie() ? -1 : 0); }
Monnaie Abs(Monnaie m) { return m < Monnaie() ? -m : m; }

bool Egal(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

} // namespace

QString LibelleNatureReglement(const QString& nature)
{
    static const struct {
        const char* Code;
        const char* Libelle;
    } natures[] = {{"ENCAISSEMENT", "Encaissement"}, {"REMBOURSEMENT", "Remboursement"}, {"ANNULATION", "Annulation"},
                   {"COMPENSATION", "Compensation"}, {"ECART", "Écart de règlement"},    {"REPRISE", "Reprise"}};
    // Case does not matter in the match; a code outside the table is shown as it is rather than as
    // a blank.
    for (const auto& n : natures)
        if (Egal(nature, n.Code))
            return Traduire(n.Libelle);
    return nature;
}

QString LibelleEtatReglement(const TxReglement& r)
{
    // The order decides when several states hold: a payment both validated and deleted reads as
    // deleted, and a cancelled one never reads as merely validated.
    if (!r.SupprimeLe.EstVide())
        return Traduire("Supprimé");
    if (r.Annule)
        return Traduire("Annulé");
    if (r.EstValide())
        return Traduire("Validé");
    return Traduire("Provisoire");
}

QString TexteMontantReglement(Monnaie m) { return FormaterDecimales(m, 2); }

QString TexteDateReglement(DateHeure d)
{
    return d.EstVide() ? QString() : d.VersDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Passes through a count of hundredths, so nothing below the cent survives. The exact equality
// tests in Proposer and ResumePose rely on amounts brought to the cent this way.
Monnaie AuCentime(Monnaie m) { return Monnaie::DepuisEchelle(m.VersEchelle(-2), -2); }

QString LibelleLigneAPoser(const TxEcheance& e)
{
    QString t = Rogner(TxPiecesVente::LibelleType(e.TypePiece) + u' ' + e.NumeroPiece);
    // The first instalment goes without a number, so a document paid in one go shows none; the
    // second shows "(2)".
    if (e.Numero > 1)
        t += QStringLiteral(" (%1)").arg(e.Numero);
    // The document's name is added only when it differs from the customer's, case aside, as when
    // another name is invoiced.
    if (!e.NomPiece.isEmpty() && e.NomPiece.compare(e.NomTiers, Qt::CaseInsensitive) != 0)
        t += QStringLiteral("  -  ") + e.NomPiece;
    return t;
}

QString LibelleLigneAPayer(const TxEcheance& e, const QString& referenceFournisseur)
{
    QString t = Rogner(TxPiecesVente::LibelleType(e.TypePiece) + u' ' + e.NumeroPiece);
    if (!Rogner(referenceFournisseur).isEmpty())
        t += QStringLiteral(" - ") + Rogner(referenceFournisseur);
    if (e.Numero > 1)
        t += QStringLiteral(" (%1)").arg(e.Numero);
    return t;
}

TxLigneAPoser LigneAPoser(const TxEcheance& e, Monnaie propre)
{
    TxLigneAPoser l;
    l.IdEcheance = e.Id;
    l.Piece = LibelleLigneAPoser(e);
    l.DatePiece = e.DatePiece;
    l.DateEcheance = e.DateEcheance;
    l.Montant = e.Montant;
    // The instalment's settled total includes this payment's own share, taken out here: with 100
    // settled of which 40 by this payment, the others account for 60.
    l.RegleAutres = e.Regle - propre;
    l.Propre = propre;
    // Starting from the share already held makes a reopened payment show its lines ticked, since
    // the tick is read from APoser.
    l.APoser = propre;
    l.Litige = e.Litige;
    return l;
}

bool LireMontantTape(const QString& texte, Monnaie& valeur)
{
    QString t = Rogner(texte);
    // Ordinary, no-break and narrow no-break spaces are digit grouping in French amounts: "1
    // 234,56" becomes "1234.56". A text with both separators, such as "1,234.56", ends up with two
    // points and is refused below.
    t.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F));
    t.replace(u',', u'.');
    // An emptied cell counts as zero, which is how a typed amount is cleared.
    if (t.isEmpty()) {
        valeur = Monnaie();
        return true;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // The conversion can yield infinity or NaN from text, hence the finite test; the size limit
    // applies before the value becomes a fixed-point amount. On refusal valeur keeps what it had.
    if (!ok || !std::isfinite(v) || std::abs(v) > 1e12)
        return false;
    valeur = AuCentime(Monnaie::DepuisDouble(v));
    return true;
}

// Applies one cell edit, and changes the line only when it returns true. A refused value sets
// message; a column that cannot be edited returns false and leaves message alone. The payment's
// limit in apport, which may be null, applies to the tick alone: a typed amount is checked against
// its line, and ResumePose tells when the total exceeds the payment.
bool EcrireLigneAPoser(TxLigneAPoser& ligne, int colonne, const QString& texte, QString& message,
                       const TxApportReglement* apport)
{
    if (colonne == cpPoser) {
        const bool coche = !texte.isEmpty() && texte != QLatin1String("0");
        // Only ticking needs something left to settle; unticking goes through even on a line with
        // nothing remaining.
        if (coche && ligne.Reste().EstNul()) {
            message = Traduire("Plus rien à régler sur cette échéance.");
            return false;
        }
        Monnaie pose = coche ? ligne.Reste() : Monnaie();
        // Never more than the payment brings: the rest stays due, and a
        // payment all posed gives nothing more.
        if (coche && apport && !apport->Montant.EstNul() && Signe(pose) == Signe(apport->Montant)) {
            // With 80 remaining on the line and 30 available, the tick places 30. When nothing is
            // available, or the payment is already overdrawn, the signs differ and the tick is
            // refused. A credit note ticked against a positive payment skips this limit, because
            // it adds to what the payment can cover.
            const Monnaie reste = AuCentime(apport->Disponible);
            if (Signe(reste) != Signe(pose)) {
                message = Format(Traduire("Rien de plus à poser : les %s € du règlement sont déjà posés sur les autres "
                                          "lignes ; décochez-en une, ou tapez le montant reçu."),
                                 {TexteMontantReglement(AuCentime(apport->Montant))});
                return false;
            }
            if (Abs(reste) < Abs(pose))
                pose = reste;
        }
        ligne.APoser = pose;
        return true;
    }
    if (colonne != cpAPoser)
        return false;
    Monnaie v;
    if (!LireMontantTape(texte, v)) {
        message = Traduire("Un montant est attendu.");
        return false;
    }
    if (!v.EstNul() && Signe(v) != Signe(ligne.Montant)) {
        message = Traduire("Le montant posé est du signe de l'échéance : négatif pour un avoir.");
        return false;
    }
    // Sizes are compared without sign so that credit notes obey the same limit: -50 is refused
    // where -40 remains.
    if (Abs(v) > Abs(ligne.Reste())) {
        message = Format(Traduire("Il ne reste que %s à régler sur cette échéance."),
                         {TexteMontantReglement(ligne.Reste())});
        return false;
    }
    ligne.APoser = v;
    return true;
}

QString LireLigneAPoser(const TxLigneAPoser& l, int colonne)
{
    switch (colonne) {
    // The tick has no field of its own: any nonzero APoser shows as ticked, so typing an amount
    // ticks the line and clearing it unticks it.
    case cpPoser:
        return l.APoser.EstNul() ? QStringLiteral("0") : QStringLiteral("1");
    case cpPiece:
        return l.Litige ? l.Piece + QStringLiteral("  ") + Traduire("(litige)") : l.Piece;
    case cpDate:
        return TexteDateReglement(l.DatePiece);
    case cpEcheance:
        return TexteDateReglement(l.DateEcheance);
    case cpMontant:
        return TexteMontantReglement(l.Montant);
    case cpDeja:
        return l.RegleAutres.EstNul() ? QString() : TexteMontantReglement(l.RegleAutres);
    case cpReste:
        return TexteMontantReglement(l.Reste());
    case cpAPoser:
        return l.APoser.EstNul() ? QString() : TexteMontantReglement(l.APoser);
    default:
        return {};
    }
}

QString TexteRechercheLigne(const TxLigneAPoser& l)
{
    // Dates and amounts go through the same formatting as the cells, so a search matches what the
    // user reads on screen.
    return QStringList{l.Piece,
                       TexteDateReglement(l.DatePiece),
                       TexteDateReglement(l.DateEcheance),
                       TexteMontantReglement(l.Montant),
                       TexteMontantReglement(l.RegleAutres),
                       TexteMontantReglement(l.Reste()),
                       TexteMontantReglement(l.APoser)}
        .join(u' ');
}

// Spreads montant over the lines in the order given, after wiping earlier allocations, and returns
// what found no place. Disputed lines are passed over. With 100, 50 and 80 remaining, 80 goes
// whole to the third line, 120 gives 100 and 20 to the first two, and 300 fills all three and
// returns 70.
Monnaie Proposer(QVector<TxLigneAPoser>& lignes, Monnaie montant)
{
    for (TxLigneAPoser& l : lignes)
        l.APoser = Monnaie();
    Monnaie a = AuCentime(montant);
    if (a.EstNul())
        return a;
    // An exact match wins over the order of the lines: an amount equal to one instalment most
    // likely pays that one.
    for (TxLigneAPoser& l : lignes)
        if (!l.Litige && l.Reste() == a) {
            l.APoser = a;
            return Monnaie();
        }
    for (TxLigneAPoser& l : lignes) {
        if (a.EstNul())
            break;
        // A negative amount reaches only credit notes and a positive one only invoices; settled
        // lines have sign 0 and drop out here too.
        if (l.Litige || Signe(l.Reste()) != Signe(a))
            continue;
        const Monnaie pose = Abs(a) < Abs(l.Reste()) ? a : l.Reste();
        l.APoser = pose;
        a -= pose;
    }
    return a;
}

Monnaie TotalPose(const QVector<TxLigneAPoser>& lignes)
{
    Monnaie s;
    for (const TxLigneAPoser& l : lignes)
        s += l.APoser;
    return s;
}

bool LignesSAnnulent(const QVector<TxLigneAPoser>& lignes)
{
    // A zero total is not enough, as untouched lines also sum to zero: both signs must be present.
    // 100, -60 and -40 qualify.
    bool positif = false, negatif = false;
    for (const TxLigneAPoser& l : lignes) {
        positif = positif || l.APoser > Monnaie();
        negatif = negatif || l.APoser < Monnaie();
    }
    return positif && negatif && TotalPose(lignes).EstNul();
}

QString ResumePose(const QVector<TxLigneAPoser>& lignes, Monnaie montant, bool nouveau, bool fournisseur)
{
    // Tested before the total, which is zero here too and would otherwise be told as nothing
    // allocated.
    if (nouveau && !fournisseur && LignesSAnnulent(lignes))
        return Traduire("Les lignes cochées s'annulent : l'enregistrement posera l'avoir sur la facture, sans argent (une "
                        "compensation).");
    const Monnaie s = TotalPose(lignes);
    const Monnaie a = AuCentime(montant);
    if (s.EstNul())
        return Format(fournisseur ? Traduire("Rien de posé : les %s € resteront au crédit du fournisseur.")
                                  : Traduire("Rien de posé : les %s € resteront au crédit du client."),
                      {TexteMontantReglement(a)});
    if (s == a)
        return Format(Traduire("%s € posés : tout le règlement."), {TexteMontantReglement(s)});
    // More ticked than the payment brings: the save would refuse it, so no
    // credit is told (never a negative one).
    if (a >= Monnaie() ? s > a : s < a)
        return Format(Traduire("%s € cochés pour un règlement de %s € : tapez le montant reçu, ou décochez ce qu'il ne "
                               "paie pas."),
                      {TexteMontantReglement(s), TexteMontantReglement(a)});
    return Format(fournisseur ? Traduire("%s € posés ; %s € au crédit du fournisseur.")
                              : Traduire("%s € posés ; %s € au crédit du client."),
                  {TexteMontantReglement(s), TexteMontantReglement(a - s)});
}

QVector<TxPose> PosesDesLignes(const QVector<TxLigneAPoser>& lignes, bool nouvellesSeules)
{
    QVector<TxPose> poses;
    // With nouvellesSeules, lines where the payment already held a share are left out, so only
    // fresh allocations of its credit are returned.
    for (const TxLigneAPoser& l : lignes)
        if (!l.APoser.EstNul() && (!nouvellesSeules || l.Propre.EstNul()))
            poses << TxPose::De(l.IdEcheance, l.APoser);
    return poses;
}

TxEtatReglement EtatReglement(const TxReglement& r, bool fournisseur)
{
    TxEtatReglement e;
    e.Existe = r.Id > 0 && r.Existant;
    if (!e.Existe)
        return e;
    e.Fige = r.EstValide();
    e.Annule = r.Annule;
    // A supplier payment stops here: the deposit, cashless, deleted and spent-credit flags keep
    // their initial values.
    if (fournisseur)
        return e;
    e.DansRemise = r.EstRemis();
    e.SansArgent = !r.EstArgent();
    e.Supprime = !r.SupprimeLe.EstVide();
    // Judged only once the payment is frozen: its credit is spent when it is cancelled, deleted or
    // fully allocated, or when its nature is neither a receipt nor a refund.
    e.CreditEpuise = e.Fige
        && (r.Annule || e.Supprime || r.Montant == r.Affecte
            || !(Egal(r.Nature, "ENCAISSEMENT") || Egal(r.Nature, "REMBOURSEMENT")));
    return e;
}

bool LigneAPoserFigee(const TxEtatReglement& etat, const TxLigneAPoser& ligne)
{
    // A cancelled or deleted payment takes nothing more.
    if (etat.Existe && (etat.Annule || etat.Supprime))
        return true;
    // Only lines the payment already holds are locked; the others stay open so that its remaining
    // credit can still be placed.
    return (etat.Fige || etat.DansRemise || etat.SansArgent) && !ligne.Propre.EstNul();
}

TxBoutonsReglement BoutonsReglement(const TxReglement& r, bool avecDeclarations, bool parApi, bool fournisseur)
{
    const TxEtatReglement e = EtatReglement(r, fournisseur);
    TxBoutonsReglement b;
    // Being cashless does not block deletion, in line with the state text, which says such a
    // payment is deleted and made again.
    b.Supprimer = e.Existe && !e.Fige && !e.DansRemise && !e.Annule && !e.Supprime;
    // A cancellation is itself a frozen payment, so its nature has to be tested to keep it from
    // being cancelled in turn.
    b.AnnulerReglement = e.Fige && !e.Annule && !e.Supprime && !Egal(r.Nature, "ANNULATION");
    b.Declarer = avecDeclarations && !fournisseur;
    b.LibelleDeclarer = parApi ? Traduire("Déclarer l'encaissement…") : Traduire("Marquer déclaré…");
    if (e.LectureSeule()) {
        b.LibelleEnregistrer = Traduire("Poser le crédit");
        // In read-only state the save button only places credit, so it goes dead once no
        // unallocated money is left.
        b.EnregistrerActif = !e.Annule && !e.Supprime && !r.NonAffecte().EstNul();
        b.ProposerActif = false;
    } else {
        b.LibelleEnregistrer = Traduire("Enregistrer");
    }
    return b;
}

QString TexteEtatReglement(const TxReglement& r, const TxContexteEtatReglement& c, bool fournisseur)
{
    const TxEtatReglement e = EtatReglement(r, fournisseur);
    // Supplier texts are chosen without reading the context c, so its contents matter only for
    // customer payments.
    if (fournisseur) {
        if (!e.Existe)
            return Traduire("Libre tant qu'il n'est ni remis en banque ni transféré : il se corrige ou se supprime. Cochez "
                            "ce qu'il paie, ou tapez un montant ; ce qui n'est posé sur rien reste au crédit du "
                            "fournisseur.");
        if (e.Annule)
            return Traduire("Annulé : il ne se modifie plus.");
        if (e.Fige)
            return Format(Traduire("Figé le %s (remis en banque, transféré ou annulation) : il ne se modifie plus. Son "
                                   "crédit se pose encore sur une échéance ; une erreur s'annule."),
                          {TexteDateReglement(r.ValideLe)});
        return Format(Traduire("Libre depuis le %s : il se corrige ou se supprime, chaque geste au journal."),
                      {TexteDateReglement(r.CreeLe)});
    }
    // The first state that holds gives the sentence, from the most final to the most open. The
    // caller must have filled c.MotifBlocage for a deposited payment and c.Geste for a frozen one,
    // as both are inserted as they stand.
    QString t;
    if (!e.Existe)
        t = Traduire("Il se corrige ou se supprime jusqu'à la remise en banque, au transfert en comptabilité ou à la "
                     "déclaration à la plateforme. Cochez ce qu'il règle, ou tapez un montant ; ce qui n'est posé sur "
                     "rien reste au crédit du client.");
    else if (e.Annule)
        t = Traduire("Annulé : il ne se modifie plus.");
    else if (e.Supprime)
        t = Format(Traduire("Supprimé le %s, gardé à zéro pour que les numéros ne fassent pas de trou."),
                   {TexteDateReglement(r.SupprimeLe)});
    else if (e.DansRemise)
        t = c.MotifBlocage + u' ' + Traduire("Son crédit se pose encore sur une échéance.");
    else if (e.Fige)
        t = Format(Traduire("Figé le %s, %s : il ne se modifie plus et ne se supprime plus. Son crédit se pose encore sur "
                            "une échéance."),
                   {TexteDateReglement(r.ValideLe), c.Geste});
    else if (e.SansArgent)
        t = Format(Traduire("%s, sans argent : elle ne se corrige pas, elle se supprime et se refait."),
                   {LibelleNatureReglement(r.Nature)});
    else
        t = Format(Traduire("Provisoire depuis le %s : il se corrige ou se supprime jusqu'à la remise en banque, au "
                            "transfert en comptabilité ou à la déclaration à la plateforme."),
                   {TexteDateReglement(r.CreeLe)});
    // Declaration amounts follow whatever the state, and only when above zero; both sentences can
    // appear together after a partial declaration.
    if (c.Declare > Monnaie())
        t += u' ' + Format(Traduire("Déclaré à la plateforme : %s €."), {TexteMontantReglement(c.Declare)});
    if (c.ADeclarer > Monnaie())
        t += u' ' + Format(Traduire("À déclarer à la plateforme : %s €."), {TexteMontantReglement(c.ADeclarer)});
    return t;
}

} // namespace zov
