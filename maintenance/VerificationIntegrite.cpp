/*
 * Runs five integrity checks one after the other, then turns their results into sentences for the
 * user and one overall verdict. Every check finishes before the first sentence is built, so the
 * order of the lines is fixed here and not by the checks. The guards and sendings results feed
 * both lines and verdict, while the purges are only reported.
 */
#include "maintenance/VerificationIntegrite.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/payments/JournalPurges.h"
#include "data/payments/Reglements.h"
#include "data/payments/VerificationTetes.h"
#include "maintenance/GardesReglements.h"

namespace zov {

TxBilanIntegrite VerifierIntegrite(const std::function<void(int)>& etape)
{
    // The callback is optional, and calling an empty std::function throws std::bad_function_call,
    // hence the test. The ranks passed below must stay within 1 to NbEtapesIntegrite when a check
    // is added.
    const auto annoncer = [&](int rang) {
        if (etape)
            etape(rang);
    };
    annoncer(1);
    const TxVerificationReglements r = TxReglements::VerifierChaine();
    annoncer(2);
    const TxVerificationClotures c = TxClotures::Verifier();
    annoncer(3);
    const TxVerificationArchives a = TxArchivesReglements::Verifier();
    annoncer(4);
    const TxVerificationGardes g = VerifierGardesReglements();
    annoncer(5);
    const TxVerificationEnvois e = VerifierEnvoisGardes();
    TxBilanIntegrite b;
    QStringList& lignes = b.Lignes;
    lignes << (r.Intacte() ? Format(Traduire("Règlements : %d, leur chaîne est intacte."), {int(r.Nb)})
                           : Format(Traduire("Règlements : la chaîne se rompt au règlement %s (%s)."), {r.NumeroRompu, r.Motif}));
    // Worked out even when the closures hold, since the line below picks its wording by it: an
    // empty name means no closure can be named, and only the reason is given.
    const QString periode = TxClotures::NomPeriode(c.Nature, c.Du);
    lignes << (c.Intacte()           ? Format(Traduire("Clôtures : %d, leurs totaux et leur chaîne sont intacts."), {c.Nb})
               : !periode.isEmpty() ? Format(Traduire("Clôtures : la clôture %s ne tient plus (%s)."), {periode, c.Raison})
                                    : Format(Traduire("Clôtures : leur chaîne ne tient plus (%s)."), {c.Raison}));
    // An empty Ecart with a broken year means the archive fails its own imprint; a filled one
    // means its payments differ, and is quoted in brackets.
    lignes << (a.Intactes()          ? Format(Traduire("Archives : %d, chacune redonne son empreinte et ses règlements."), {a.Nb})
               : a.Ecart.isEmpty()  ? Format(Traduire("Archives : celle de %d ne redonne plus son empreinte."), {a.AnneeRompue})
                                    : Format(Traduire("Archives : celle de %d ne redonne plus ses règlements (%s)."),
                                             {a.AnneeRompue, a.Ecart}));
    // Tested before Intacts(), so that a missing list is reported as guards left unchecked and not
    // as guards in place.
    if (g.ListeAbsente) {
        lignes << Traduire("Gardes : la liste des étapes du schéma ou celle de leurs gardes (db/mise-a-niveau.txt, "
                           "db/gardes-reglements.txt) manque à côté du logiciel : les gardes ne se vérifient pas.");
    } else if (g.Intacts()) {
        lignes << Format(TraduirePluriel(QStringLiteral("Gardes : %d, en place, actif et tel que l'a posé son étape, aucun "
                                                        "déclencheur étranger."),
                                         QStringLiteral("Gardes : %d, chacun en place, actif et tel que l'a posé son étape, aucun "
                                                        "déclencheur étranger."),
                                         g.Nb),
                         {g.Nb});
    } else {
        QStringList defauts;
        for (const TxGardeEnDefaut& d : g.Defauts)
            defauts << d.Phrase();
        lignes << Traduire("Gardes : ") + defauts.join(QStringLiteral(" ; ")) + u'.';
    }
    // Says nothing when there is no defect and no file counted, so a dossier without sendings gets
    // no line about them.
    if (!e.Intacts())
        lignes << Traduire("Envois : ") + e.Defauts.join(QStringLiteral(" ; ")) + u'.';
    else if (e.Nb > 0)
        lignes << Format(TraduirePluriel(QStringLiteral("Envois : %d fichier des têtes nomme l'envoi qui le précède, que le dossier garde."),
                                         QStringLiteral("Envois : %d fichiers des têtes nomment chacun l'envoi qui le précède, que le "
                                                        "dossier garde."),
                                         e.Nb),
                         {e.Nb});
    int32_t nbPurges = 0;
    // The call also fills nbPurges; the purge it returns is used only when that count is above
    // zero.
    const TxPurgeFaite purge = DernierePurge(&nbPurges);
    if (nbPurges > 0)
        lignes << Format(TraduirePluriel(QStringLiteral("Purges : %d, %s%s ; ce qu'elle a retiré, la copie du comptable le garde."),
                                         QStringLiteral("Purges : %d, la dernière : %s%s ; ce qu'elles ont retiré, la copie du "
                                                        "comptable le garde."),
                                         nbPurges),
                         {nbPurges, NommerPurge(purge), e.Purges.isEmpty() ? QString() : QStringLiteral(" (") + e.Purges + u')'});
    // The verdict reads the check results, never the text, so rewording or translating a line
    // cannot change it. One failing check is enough to make it false.
    b.Intact = r.Intacte() && c.Intacte() && a.Intactes() && g.Intacts() && e.Intacts();
    return b;
}

} // namespace zov
