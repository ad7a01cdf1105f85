// The sentences of the e-invoice windows: summaries, histories, statuses and
// the platform's failures told in the user's words.
#include "core/Types.h"
#include "screens/26-einvoicing/FactureElectronique.h"
#include "screens/26-einvoicing/Interne.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "data/reference/FormatMonnaie.h"
#include "einvoice/EvenementsFe.h"

#include <QRegularExpression>

namespace zov {

const QString Crlf = QStringLiteral("\r\n");

QString JourFe(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }
QString JourHeureFe(DateHeure d) { return d.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm")); }
// Goes through a double and is rounded to two decimals, so the result is for display only, not for
// further calculation.
QString MontantFe(Monnaie m) { return FormaterNombre(m.VersDouble(), 2); }

// Counts in steps of 1024 with one decimal and a comma forced in place of the point: 1536 gives
// "1,5 ko", while 1023 stays "1023 octets".
QString TexteTaille(int octets)
{
    if (octets >= 1024)
        return Format(Traduire("%s ko"), {QString::number(octets / 1024.0, 'f', 1).replace(u'.', u',')});
    return Format(Traduire("%d octets"), {octets});
}

QString TexteCodeStatut(int code)
{
    return Format(QStringLiteral("%d %s"), {code, TxFluxFactures::LibelleStatut(code)});
}

// Three cases. A positive code that has a label here gives number and label; a code of zero or
// less gives the platform's own wording; a positive code without a label gives the number followed
// by that wording, so the number is not lost.
QString TexteStatut(const TxStatutFacture& statut)
{
    QString t;
    if (statut.Code > 0 && !TxFluxFactures::LibelleStatut(statut.Code).isEmpty())
        t = TexteCodeStatut(statut.Code);
    else if (statut.Code <= 0)
        t = statut.TextePlateforme;
    else
        t = QString::number(statut.Code) + u' ' + statut.TextePlateforme;
    // Reached in practice when the code is zero or less and the platform sent blank wording: its
    // raw code is then the last thing left to show.
    if (Rogner(t).isEmpty())
        t = statut.CodePlateforme;
    return t;
}

QString LibelleGenreFacture(const QString& typeCode)
{
    if (typeCode == QLatin1String("381"))
        return Traduire("Avoir");
    if (typeCode == QLatin1String("386"))
        return Traduire("Facture d'acompte");
    if (typeCode == QLatin1String("503"))
        return Traduire("Avoir d'acompte");
    // Any other type code, an empty one included, reads as an ordinary invoice. ObjetFacture tests
    // the same three codes and has the same default, so a type added to one must be added to the
    // other.
    return Traduire("Facture");
}

// Same choice as LibelleGenreFacture, but in lower case and with the kind of article attached (L
// for an elided one, La for a feminine one), because the noun lands inside a sentence.
TxObjet ObjetFacture(const QString& typeCode)
{
    if (typeCode == QLatin1String("381"))
        return TxObjet::L(Traduire("avoir"));
    if (typeCode == QLatin1String("386"))
        return TxObjet::La(Traduire("facture d'acompte"));
    if (typeCode == QLatin1String("503"))
        return TxObjet::L(Traduire("avoir d'acompte"));
    return TxObjet::La(Traduire("facture"));
}

QString GenreFactureDansLaPhrase(const QString& typeCode) { return ObjetFacture(typeCode).Texte(); }

QString NomFormatFacture(const QString& code)
{
    // Case is ignored for this one code; any other format is returned exactly as stored.
    if (code.compare(QLatin1String("FACTURX"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Factur-X");
    return code;
}

QString LibelleSourceStatut(const QString& source)
{
    if (source == QLatin1String("PLATEFORME"))
        return Traduire("relevé chez la plateforme");
    if (source == QLatin1String("LOGICIEL"))
        return Traduire("posé par Zov Rorade");
    // Default for every source other than the two above, an empty one included.
    return Traduire("saisi ici");
}

QString NomPlateformeFlux(const TxFluxFacture& flux, const TxReglagesPlateforme& reglages)
{
    if (flux.Plateforme == QLatin1String("SUPERPDP"))
        return QStringLiteral("SUPER PDP");
    // The name comes from the current settings, not from the flow. If the dossier has left the
    // AFNOR interface since the invoice was issued, the settings no longer name that platform and
    // the generic wording is used.
    if (flux.Plateforme == QLatin1String("AFNOR") && reglages.EstAfnor())
        return reglages.NomPlateforme();
    return Traduire("la plateforme");
}

// Turns a failed calculation into a zero amount, so that a summary can still be displayed. The
// caller can't tell that zero from a fully paid invoice.
Monnaie ResteAEncaisserSur(int32_t idFlux)
{
    try {
        return TxFluxFactures::ResteAEncaisser(idFlux);
    } catch (const std::exception&) {
        return {};
    }
}

// Builds the text from the flow's state: issue, then handover, deposit, last status and remaining
// balance. Only the balance needs a further lookup, by the flow's id.
QString ResumeFlux(const TxFluxFacture& flux, const TxReglagesPlateforme& reglages)
{
    QString t = Format(Traduire("Émise le %s en %s : %s, %s."),
                       {JourHeureFe(flux.CreeLe), NomFormatFacture(flux.Format), flux.NomFichier, TexteTaille(flux.Taille)});
    const bool manuel = flux.Plateforme == QLatin1String("MANUEL");
    // A flow left by hand has no handover to a platform, so this sentence is skipped and the
    // deposit instructions below take its place.
    if (!manuel)
        t += u' '
            + (flux.EstEnvoye() ? Format(Traduire("Remise à %s (identifiant chez elle : %s)."),
                                         {NomPlateformeFlux(flux, reglages), flux.IdPlateforme})
                                : Format(Traduire("Pas encore remise à %s : envoyez-la."), {NomPlateformeFlux(flux, reglages)}));
    // The deposit date wins over the mode: once it is set, the instructions for depositing by hand
    // disappear.
    if (!flux.DeposeLe.EstVide())
        t += Crlf + Format(Traduire("Déposée le %s."), {JourHeureFe(flux.DeposeLe)});
    else if (manuel)
        t += Crlf
            + Traduire("Pas encore déposée : enregistrez le fichier, déposez-le sur le portail de votre plateforme, puis "
                       "marquez la facture « Déposée ».");
    // Zero means that no status has been recorded yet.
    if (flux.Statut != 0)
        t += Crlf + Format(Traduire("Dernier statut : %s, le %s."), {TexteCodeStatut(flux.Statut), JourFe(flux.StatutLe)});
    if (flux.Statut == 212) {
        const Monnaie reste = ResteAEncaisserSur(flux.Id);
        // Status 212 alone doesn't tell a partial payment from a full one; a positive balance
        // does. Nothing is added for zero, which is also what a failed calculation returns.
        if (reste > Monnaie())
            t += u' ' + Format(Traduire("Encaissée en partie : reste %s."), {MontantFe(reste)});
    }
    return t;
}

QString HistoriqueFlux(const QVector<TxFluxFacture>& flux)
{
    QString t;
    for (int i = 0; i < flux.size(); ++i) {
        const TxFluxFacture& f = flux[i];
        // The numbered heading, counted from 1, appears only when there are several files to tell
        // apart. It shows the raw format code, unlike ResumeFlux, which uses the display name.
        if (flux.size() > 1)
            t += Format(Traduire("Fichier %d, émis le %s en %s :"), {i + 1, JourHeureFe(f.CreeLe), f.Format}) + Crlf;
        if (f.Statuts.isEmpty())
            t += QStringLiteral("  ") + Traduire("aucun statut encore.") + Crlf;
        for (const TxStatutFacture& s : f.Statuts) {
            QString l = Format(QStringLiteral("  %s   %s (%s)"), {JourHeureFe(s.Date), TexteStatut(s), LibelleSourceStatut(s.Source)});
            // A zero amount counts as "no amount" and is left out; a negative one is shown.
            if (s.Montant != Monnaie())
                l += QStringLiteral(" : ") + MontantFe(s.Montant);
            if (!s.Motif.isEmpty())
                l += QStringLiteral(" - ") + s.Motif;
            t += l + Crlf;
        }
    }
    // Only the last file's fingerprint is given, so the order of the list matters. The empty test
    // protects last(), which must not be called on an empty vector.
    t += Crlf + Format(Traduire("Empreinte du fichier (SHA-256) : %s"), {flux.isEmpty() ? QString() : flux.last().Empreinte}) + Crlf;
    return t;
}

namespace {

// One row covers the terms De to A, both included; De equals A for a single term. Ecran and Ou are
// joined without a separator, so Ecran must carry its own ending such as ", " when Ou follows.
// Unused texts must be "" and not null, since RubriqueBt reads their first character.
struct TxRubrique {
    int De, A;
    const char* Quoi;
    const char* Ecran; // screen names kept as they stand
    const char* Ou;    // translated
};

// Business terms: what they designate and where the user fills them in.
const TxRubrique Rubriques[] = {
    {1, 1, "le numéro de la facture", "", ""},
    {2, 2, "la date de la facture", "", ""},
    {3, 3, "le type de la facture", "", ""},
    {5, 5, "la devise", "Administration ▸ Renseignements généraux, ", "Devise et exercice"},
    {9, 9, "la date d'échéance", "", "le mode de règlement de la facture"},
    {10, 10, "la référence de l'acheteur (numéro d'engagement)", "", "Réf. client de la facture"},
    {13, 13, "le numéro de commande", "", ""},
    {20, 20, "les conditions de paiement", "", "le mode de règlement de la facture"},
    {27, 27, "la raison sociale de votre société", "Administration ▸ Renseignements généraux", ""},
    {29, 30, "le SIRET de votre société", "Administration ▸ Renseignements généraux", ""},
    {31, 31, "le numéro de TVA de votre société", "Administration ▸ Renseignements généraux", ""},
    {33, 33, "la forme juridique et le capital de votre société",
     "Administration ▸ Renseignements généraux, onglet Facturation électronique", ""},
    {34, 34, "l'adresse de facturation électronique de votre société",
     "Administration ▸ Renseignements généraux, onglet Facturation électronique", ""},
    {35, 38, "l'adresse postale de votre société", "Administration ▸ Renseignements généraux", ""},
    {40, 40, "l'adresse postale de votre société", "Administration ▸ Renseignements généraux", ""},
    {44, 44, "le nom du client", "fiche du client, ", "adresse de facturation"},
    {46, 47, "le SIREN ou le SIRET du client", "fiche du client, ", "en-tête"},
    {48, 48, "le numéro de TVA du client", "fiche du client, ", "en-tête"},
    {49, 49, "l'adresse de facturation électronique du client",
     "fiche du client, onglet Adresses de facturation électronique (l'adresse par défaut)", ""},
    {50, 53, "l'adresse postale du client", "fiche du client, ", "adresse de facturation"},
    {55, 55, "l'adresse postale du client", "fiche du client, ", "adresse de facturation"},
    {81, 81, "le moyen de paiement", "Administration ▸ Renseignements généraux, onglet Facturation électronique ",
     "(moyen par défaut), ou le mode de règlement"},
    {84, 86, "l'IBAN de votre société", "Administration ▸ Renseignements généraux, onglet Facturation électronique", ""},
    {106, 106, "les totaux de la facture", "", ""},
    {109, 110, "les totaux de la facture", "", ""},
    {112, 112, "les totaux de la facture", "", ""},
    {115, 115, "les totaux de la facture", "", ""},
    {116, 119, "la TVA de la facture (base, montant, catégorie ou taux)", "", "Administration ▸ Taux de TVA"},
    {120, 121, "le motif d'exonération de TVA", "", "Administration ▸ Taux de TVA, le code exonéré"},
    {126, 126, "le numéro d'une ligne", "", ""},
    {129, 130, "la quantité ou l'unité d'une ligne", "", "la ligne, et Catalogue ▸ Unités de mesure (code normalisé)"},
    {131, 131, "le montant ou le prix d'une ligne", "", ""},
    {146, 146, "le montant ou le prix d'une ligne", "", ""},
    {151, 152, "la TVA d'une ligne (catégorie ou taux)", "", "la ligne, et Administration ▸ Taux de TVA"},
    {153, 153, "la désignation d'une ligne", "", ""},
};

} // namespace

// Returns what the term designates and puts in ou where to fill it in. Number 52 falls in the row
// 50 to 53 and gives "l'adresse postale du client", with ou "fiche du client, adresse de
// facturation". The first matching row wins, so ranges must not overlap.
QString RubriqueBt(int numero, QString& ou)
{
    // Cleared first so that a caller reusing its variable doesn't keep the place found for an
    // earlier term.
    ou.clear();
    for (const TxRubrique& r : Rubriques) {
        if (numero < r.De || numero > r.A)
            continue;
        // Translation happens at each lookup, not when the table is built; the screen part is
        // deliberately left out of it.
        ou = QString::fromUtf8(r.Ecran) + (*r.Ou ? Traduire(QString::fromUtf8(r.Ou)) : QString());
        return Traduire(QString::fromUtf8(r.Quoi));
    }
    // A number outside every range, 4 for instance, leaves both texts empty, and TexteEchecs then
    // keeps the platform's sentence.
    return {};
}

// Gives one bulleted line per failure, in the order received. For example "BR-10 : BT-49
// obligatoire" becomes "Il manque l'adresse de facturation électronique du client.", followed by
// the client tab to open and "(BR-10, donnée BT-49)".
QString TexteEchecs(const QStringList& echecs)
{
    // Accepts a rule with or without a letter group: "BR-16" as well as "BR-CO-10". Only the first
    // rule and the first term of each message are used.
    static const QRegularExpression regle(QStringLiteral("(BR-[A-Z]*-?\\d+)"));
    static const QRegularExpression terme(QStringLiteral("BT-(\\d+)"));
    QStringList lignes;
    for (const QString& e : echecs) {
        QString texte = Rogner(e);
        QString references, quoi, ou;
        const QRegularExpressionMatch r = regle.match(texte);
        if (r.hasMatch())
            references = r.captured(1);
        const QRegularExpressionMatch t = terme.match(texte);
        bool ok = false;
        const int n = t.hasMatch() ? t.captured(1).toInt(&ok) : 0;
        // False when there is no term, or when its digits don't fit an int; the message then keeps
        // its own wording.
        if (ok) {
            quoi = RubriqueBt(n, ou);
            if (!references.isEmpty())
                references += QStringLiteral(", ");
            references += Traduire("donnée") + QStringLiteral(" BT-") + QString::number(n);
        }
        if (!quoi.isEmpty()) {
            // Decides between "missing" and "refused": the message says the data is mandatory, in
            // French or English whatever the case, or it quotes an empty value (="").
            const bool manque = texte.toLower().contains(QLatin1String("obligatoire"))
                || texte.toLower().contains(QLatin1String("mandatory")) || texte.contains(QLatin1String("=\"\""));
            // Replaces the platform's sentence entirely, so the test on its wording has to come
            // before.
            texte = manque ? Format(Traduire("Il manque %s."), {quoi})
                           : Format(Traduire("%s : la plateforme refuse ce qui y est."), {quoi});
            if (!ou.isEmpty())
                texte += u' ' + Format(Traduire("À renseigner : %s."), {ou});
        }
        // The rule and term references are kept even after rewording, so the line can still be
        // matched to the platform's message.
        if (!references.isEmpty())
            texte += QStringLiteral(" (") + references + u')';
        lignes << QStringLiteral("• ") + texte;
    }
    return lignes.join(Crlf);
}

} // namespace zov
