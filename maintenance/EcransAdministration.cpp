/*
 * Turns the state of backups, upgrades, purges and program updates into the sentences and button
 * states that administration screens show. The functions work from their arguments, the program's
 * own version and fixed tables; they open no file and no connection. Two pairs share a convention:
 * DernieresSauvegardes builds the upper-cased keys that TexteDerniereSauvegarde looks up, and
 * CasesPurge supplies the keys that CocherCasePurge turns into purge parameters.
 * CalculerEcranMiseAJour derives a whole update screen from one snapshot of inputs, so its texts
 * and buttons agree with each other.
 */
#include "maintenance/EcransAdministration.h"

#include "core/Echecs.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Versions.h"

#include <cmath>

namespace zov {

// Missing scripts take precedence over the level: the level sentence appears only when no script
// is missing and the dossier's number is below that of the scripts. With the default levels, 0 and
// 0, that case cannot arise and an empty list reads as up to date.
QString LigneNiveauDossier(const QString& code, const QVector<TxEtapeMiseANiveau>& manquantes, int32_t niveauDossier,
                           int32_t niveauScripts)
{
    const QString version = QString::fromLatin1(VersionProgramme);
    if (manquantes.isEmpty() && niveauDossier < niveauScripts)
        return Format(Traduire("%s : toutes les étapes de la version %s sont là, mais le dossier est resté au niveau %d ; "
                               "la mise à niveau le met au niveau %d."),
                      {code, version, niveauDossier, niveauScripts});
    if (manquantes.isEmpty())
        return Format(Traduire("%s : le dossier est au niveau de cette version (%s)."), {code, version});
    QStringList scripts;
    for (const TxEtapeMiseANiveau& e : manquantes)
        scripts << e.Script;
    return Format(TraduirePluriel(QStringLiteral("%s : %d script à appliquer pour la version %s : %s"),
                                  QStringLiteral("%s : %d scripts à appliquer pour la version %s : %s"), int(manquantes.size())),
                  {code, int(manquantes.size()), version, scripts.join(QStringLiteral(", "))});
}

// Only builds a proposal: the code is not trimmed or upper-cased here, QuestionRestauration does
// that to the code it is given. A backup of DEMO proposes DEMO_RESTAURE.
TxPropositionRestauration ProposerRestauration(const TxSauvegardeInfo& s)
{
    TxPropositionRestauration p;
    p.Code = s.CodeDossier + QStringLiteral("_RESTAURE");
    p.Nom = Format(Traduire("%s (restauré du %s)"),
                   {s.CodeDossier, s.Horodate.VersDate().toString(QStringLiteral("dd/MM/yyyy"))});
    return p;
}

QString QuestionRestauration(const TxSauvegardeInfo& s, const QString& code)
{
    return Format(Traduire("Restaurer %s (%s) dans le nouveau dossier %s ?"),
                  {s.NomFichier, s.Horodate.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                   Rogner(code).toUpper()})
        + QStringLiteral("\r\n\r\n") + Traduire("Aucun dossier existant ne sera touché.");
}

// The listing may come in any order, since each entry is compared with the one kept so far. Codes
// that differ only by case share one key, and on equal times the first one met stays.
QMap<QString, DateHeure> DernieresSauvegardes(const QVector<TxSauvegardeInfo>& sauvegardes)
{
    QMap<QString, DateHeure> r;
    for (const TxSauvegardeInfo& s : sauvegardes) {
        const QString cle = s.CodeDossier.toUpper();
        auto it = r.find(cle);
        if (it == r.end() || *it < s.Horodate)
            r.insert(cle, s.Horodate);
    }
    return r;
}

// The code is upper-cased to match the keys of DernieresSauvegardes; a map filled in another way
// must follow the same rule, or a dossier with backups would show as never saved.
QString TexteDerniereSauvegarde(const QMap<QString, DateHeure>& dernieres, const QString& code)
{
    const auto it = dernieres.constFind(code.toUpper());
    if (it == dernieres.constEnd())
        return Traduire("jamais");
    return it->VersDateHeure().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

// Built once, at the first call, so the labels stay as Traduire gave them then. Columns run from 0
// to 3, and columns 2 and 3 hold two groups each. Boxes of one group stand next to each other. A
// key is either one of the options known to CocherCasePurge or document kinds joined by
// semicolons.
const QVector<TxCasePurge>& CasesPurge()
{
    static const QVector<TxCasePurge> cases = [] {
        const QString ventes = Traduire("Ventes"), achats = Traduire("Achats"), clients = Traduire("Financier clients"),
                      stocks = Traduire("Stocks"), fournisseurs = Traduire("Financier fournisseurs"),
                      historiques = Traduire("Historiques");
        const QString factures = Traduire("Factures et avoirs"), acomptes = Traduire("Factures et avoirs d'acompte"),
                      commandes = Traduire("Commandes"), reglements = Traduire("Règlements");
        return QVector<TxCasePurge>{
            {QStringLiteral("DEVCLI"), Traduire("Devis"), 0, ventes},
            {QStringLiteral("ORCLI"), Traduire("Ordres de réparation"), 0, ventes},
            {QStringLiteral("CDECLI"), commandes, 0, ventes},
            {QStringLiteral("BLCLI"), Traduire("Bons de livraison"), 0, ventes},
            {QStringLiteral("BRCLI"), Traduire("Bons de retour"), 0, ventes},
            {QStringLiteral("FACCLI;AVOCLI"), factures, 0, ventes},
            {QStringLiteral("ACOCLI;AVACLI"), acomptes, 0, ventes},
            {QStringLiteral("DEMPRX"), Traduire("Demandes de prix"), 1, achats},
            {QStringLiteral("CDEFOU"), commandes, 1, achats},
            {QStringLiteral("BRFOU"), Traduire("Bons de réception"), 1, achats},
            {QStringLiteral("RMFOU"), Traduire("Renvois"), 1, achats},
            {QStringLiteral("FACFOU;AVOFOU"), factures, 1, achats},
            {QStringLiteral("ACOFOU;AVAFOU"), acomptes, 1, achats},
            {QStringLiteral("REG_CLIENTS"), reglements, 2, clients},
            {QStringLiteral("REMISES"), Traduire("Remises de chèques"), 2, clients},
            {QStringLiteral("PRELEVEMENTS"), Traduire("Prélèvements"), 2, clients},
            {QStringLiteral("RELANCES"), Traduire("Relances"), 2, clients},
            {QStringLiteral("TVA_ENC"), Traduire("TVA sur les encaissements"), 2, clients},
            {QStringLiteral("STOCK"), Traduire("Documents, mouvements et inventaires"), 2, stocks},
            {QStringLiteral("REG_FOU"), reglements, 3, fournisseurs},
            {QStringLiteral("VIREMENTS"), Traduire("Virements"), 3, fournisseurs},
            {QStringLiteral("TRANSFERTS"), Traduire("Transferts comptables"), 3, historiques},
            {QStringLiteral("JOURNAL"), Traduire("Journal des événements"), 3, historiques},
            {QStringLiteral("ASSISTANT"), Traduire("Échanges de l'assistant"), 3, historiques},
        };
    }();
    return cases;
}

// Only ever switches things on, so the caller starts from fresh parameters and calls this once for
// each ticked box. An element key added to CasesPurge must also be added to the map below,
// otherwise it would be passed on as a document kind.
void CocherCasePurge(TxParamsPurge& p, const QString& cle)
{
    // Each element key leads to the boolean member it sets, which saves a chain of comparisons.
    // The match is exact, including case.
    static const QMap<QString, bool TxParamsPurge::*> options = {
        {QStringLiteral("STOCK"), &TxParamsPurge::Stock},
        {QStringLiteral("REG_CLIENTS"), &TxParamsPurge::ReglementsClients},
        {QStringLiteral("REMISES"), &TxParamsPurge::Remises},
        {QStringLiteral("PRELEVEMENTS"), &TxParamsPurge::Prelevements},
        {QStringLiteral("RELANCES"), &TxParamsPurge::Relances},
        {QStringLiteral("TVA_ENC"), &TxParamsPurge::TvaEncaissements},
        {QStringLiteral("REG_FOU"), &TxParamsPurge::ReglementsFournisseurs},
        {QStringLiteral("VIREMENTS"), &TxParamsPurge::Virements},
        {QStringLiteral("TRANSFERTS"), &TxParamsPurge::TransfertsCompta},
        {QStringLiteral("JOURNAL"), &TxParamsPurge::Journal},
        {QStringLiteral("ASSISTANT"), &TxParamsPurge::Assistant},
    };
    const auto it = options.constFind(cle);
    if (it != options.constEnd()) {
        p.*(*it) = true;
        return;
    }
    // Not an element, so the key is a list of kinds: "FACCLI;AVOCLI" makes two calls, one for
    // FACCLI and one for AVOCLI. An empty key makes none.
    for (const QString& type : cle.split(u';', Qt::SkipEmptyParts))
        p.Cocher(type, true);
}

namespace {
// The reason already is a sentence of its own (often ending in a bracket and
// a full stop): it follows a colon, with one full stop at the end.
QString SiteMuet(const QString& erreur)
{
    QString raison = Rogner(erreur);
    // The format below adds its own full stop, so "délai dépassé..." is cut to "délai dépassé"
    // first. A reason made only of full stops ends up empty and gets the sentence without a
    // reason.
    while (raison.endsWith(u'.'))
        raison.chop(1);
    if (raison.isEmpty())
        return Traduire("Le site n'a pas répondu.");
    return Format(Traduire("Le site n'a pas répondu : %s."), {raison});
}
} // namespace

// Any version that is neither blank nor equal is worded as older than this program's, without
// checking the direction. Callers must therefore pass only versions that are not above it, as both
// calls in CalculerEcranMiseAJour are meant to do.
QString TexteDejaLaVersion(const QString& autre)
{
    const QString ici = QString::fromLatin1(VersionProgramme);
    if (Rogner(autre).isEmpty() || ComparerVersions(autre, ici) == 0)
        return Format(Traduire("Ce poste a déjà la version %s : rien à installer."), {VersionAffichable(ici)});
    return Format(Traduire("Ce poste a déjà la version %s, plus récente que la %s : rien à installer."),
                  {VersionAffichable(ici), VersionAffichable(autre)});
}

// Depends only on the snapshot it receives, so it can be called again after each change of state.
// The announcement is settled first, then the file, then the buttons; the advice in Quoi comes
// last because it relies on Pret and RefusFichier.
TxEcranMiseAJour CalculerEcranMiseAJour(const TxEntreesMiseAJour& e)
{
    TxEcranMiseAJour r;
    const TxInfoVersion& d = e.Derniere;
    // An announcement counts only once the check has finished, so a version left in Derniere
    // during a search does not enable fetching.
    const bool connue = e.Verifiee && !d.Vide();
    const bool recente = connue && d.PlusRecente();

    QString etat;
    // The order matters: a refused address hides everything else, and an unfinished search comes
    // before an empty answer, which would otherwise be shown as a silent site.
    if (!e.RefusAdresse.isEmpty())
        etat = PhraseAvecRaison(Traduire("Aucune annonce n'est lue"), TxPhrase::DuProgramme(e.RefusAdresse));
    else if (!e.Verifiee)
        etat = Traduire("Recherche d'une nouvelle version…");
    else if (d.Vide())
        etat = SiteMuet(e.DerniereErreur);
    else if (recente)
        etat = Format(Traduire("Disponible : la %s du %s (%s)."),
                      {d.VersionAffichee(), d.Date, d.Taille.isEmpty() ? TailleLisible(d.Octets) : d.Taille});
    else if (ComparerVersions(d.Version, QString::fromLatin1(VersionProgramme)) == 0)
        etat = Traduire("C'est la dernière version annoncée.");
    else
        etat = Format(Traduire("Le site annonce la %s."), {d.VersionAffichee()});
    r.Version = Format(Traduire("Ce poste : Zov Rorade %s."), {VersionAffichable(QString::fromLatin1(VersionProgramme))})
        + u' ' + etat;

    const QString v = VersionAffichable(e.VersionFichier);
    // Filled only for a newer version, so the refusal of an announcement that would not be fetched
    // anyway is not shown.
    if (recente)
        r.RefusFichier = TexteRefusFichierAnnonce(d);
    // A refusal takes the file's line only when there is no installer file; one already present is
    // described by its own verdict below.
    if (!r.RefusFichier.isEmpty() && e.Fichier.isEmpty()) {
        r.Fichier = r.RefusFichier;
    } else if (e.Fichier.isEmpty()) {
        // A package of the shared folder that is not above this one is never offered.
        r.Fichier = e.VersionPartagee.isEmpty()
            ? Traduire("Rien à récupérer.")
            : Format(Traduire("Le dossier partagé n'a que la %s. %s"),
                     {VersionAffichable(e.VersionPartagee), TexteDejaLaVersion(e.VersionPartagee)});
    } else {
        // Pret stays false on every path without a file, and that keeps Installer off there.
        r.Pret = e.Etat.Pret;
        if (!e.Etat.Existe)
            r.Fichier = Format(Traduire("La %s n'est pas encore récupérée dans le dossier partagé."), {v});
        else if (r.Pret)
            r.Fichier = Format(Traduire("La %s est récupérée et vérifiée : prête à installer sur chaque poste."), {v});
        else
            r.Fichier = Format(Traduire("La %s est récupérée mais REFUSÉE (%s). Récupérez-la à nouveau."), {v, e.Etat.Message});
    }
    // Fetching needs a newer version, an accepted file name and no work in progress.
    r.Recuperer = !e.Occupe && recente && r.RefusFichier.isEmpty();
    r.RecupererANouveau = r.Pret;

    // Lists the other workstations whose version is below that of the file. With a file at 1.4.0,
    // a session at 1.3.2 is listed and one at 1.4.0 is not. Without a file version nothing is
    // listed, as there is nothing to compare with.
    QStringList restent;
    for (const TxPosteSession& p : e.Postes)
        if (!p.Courant && !e.VersionFichier.isEmpty() && ComparerVersions(p.Version, e.VersionFichier) < 0)
            restent << p.Poste + QStringLiteral(" (") + VersionAffichable(p.Version) + u')';
    // Linux wording: the installer asks for an administrator's password itself.
    r.Postes = r.Pret ? Traduire("Installez sur ce poste : le système demande l'autorisation d'un administrateur, puis "
                                 "Zov Rorade se ferme une fois la version installée. Puis sur chaque autre poste, de la "
                                 "même façon.")
                      : Traduire("Chaque poste s'installe depuis le fichier partagé, en commençant par celui-ci.");
    if (!restent.isEmpty())
        r.Postes += u' ' + Format(Traduire("Restent à mettre à jour : %s."), {restent.join(QStringLiteral(", "))});
    r.Installer = !e.Occupe && r.Pret;
    r.Verifier = !e.Occupe;

    // The first true case gives the advice. Pret is tested before the newer version, so a file
    // that is ready leads to installing it and not to fetching again. The last case is reached
    // only with a known announcement that is not newer, which is what TexteDejaLaVersion expects.
    if (!e.RefusAdresse.isEmpty())
        r.Quoi = Traduire("Les réglages de la machine sont refusés : aucune annonce de version n'est lue. Un administrateur "
                          "du poste corrige le fichier nommé à l'étape 1, que root seul doit pouvoir modifier.");
    else if (!e.Verifiee)
        r.Quoi = Traduire("Un instant : le logiciel regarde s'il existe une version plus récente.");
    else if (r.Pret)
        r.Quoi = Format(Traduire("La %s est prête : installez-la sur ce poste (étape 3)."), {v});
    else if (recente && !r.RefusFichier.isEmpty())
        r.Quoi = Format(Traduire("Une version plus récente existe, la %s, mais son annonce est refusée (étape 2)."),
                        {d.VersionAffichee()});
    else if (recente)
        r.Quoi = Format(Traduire("Une version plus récente existe, la %s : récupérez-la (étape 2), puis installez-la sur "
                                 "chaque poste."),
                        {d.VersionAffichee()});
    else if (d.Vide())
        r.Quoi = Traduire("Le site n'a pas répondu : rien à faire pour le moment, réessayez plus tard.");
    else
        r.Quoi = TexteDejaLaVersion(d.Version);
    return r;
}

QString TexteProgresMiseAJour(qint64 recus, qint64 annonces)
{
    // A length of zero or less means it is unknown; leaving here also keeps the division below
    // away from zero.
    if (annonces <= 0)
        return Format(Traduire("Récupération : %s"), {TailleLisible(recus)});
    // Halves to even, as the screen's rounding always did.
    const int pourcent = int(std::nearbyint(double(recus) * 100.0 / double(annonces)));
    return Format(Traduire("Récupération : %s sur %s (%d %%)"), {TailleLisible(recus), TailleLisible(annonces), pourcent});
}

} // namespace zov
