// Brings dossiers to the level of the scripts beside the program, each
// after a backup:
//   zov-mettre-a-niveau [--maintenant=AAAA-MM-JJTHH:MM:SS] [--attente-serveur=SECONDES] [code...]
// Without a code, every dossier this workstation knows (archives aside:
// they stay as they were made); with codes, those dossiers. Each is read
// whole before anything changes, and before this program's own engine
// opens it: its structure here, its tables and indexes by the engine of
// zov-moteur-isole (or its server's). A dossier upgraded by a newer program
// is named and left alone, a damaged one is refused with its sentence
// before anything changes. A call to a server that waits says so after a
// few seconds and is given up at the bound (300 s by default,
// core/AttenteServeur.h): that dossier fails, the next ones are tried.
// Exit code 3 when a dossier is damaged (nothing of it changed), else 1
// when any dossier failed or was left alone, 2 for a wrong command line.
#include "core/AttenteServeur.h"
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/StatistiquesIndex.h"
#include "maintenance/Entretien.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/Sauvegardes.h"
#include "platform/fb/Partage.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

using namespace zov;

namespace {

void Ecrire(FILE* f, const QString& t) { std::fprintf(f, "%s\n", t.toUtf8().constData()); }

enum class TxIssue { Fait, Echec, Abime };

TxIssue MettreANiveauDossier(const TxDossier& d)
{
    TxIssue issue = TxIssue::Fait;
    const TxParamsConnexion params = TxConnexion::ParamsDossier(d.Chemin);
    try {
        // Read whole before anything here opens it: a page that makes an
        // engine fall takes down the child only.
        TxDossier verifie = d;
        verifie.Serveur = params.Serveur;
        verifie.Port = params.Port;
        verifie.Chemin = params.Chemin;
        TxEntretien::VerifierAvantChangement(verifie, params);
        Connexion().Ouvrir(params);
        QString message;
        if (TxMiseANiveau::DossierPlusRecent(message)) {
            Ecrire(stderr, Format(QStringLiteral("%s : %s"), {d.Code, message}));
            issue = TxIssue::Echec;
        } else {
            const int32_t n = TxMiseANiveau::MettreANiveau(
                true, [&](const QString& l) { Ecrire(stdout, Format(QStringLiteral("%s : %s"), {d.Code, l})); }, {}, nullptr,
                nullptr, true);
            Ecrire(stdout, Format(TraduirePluriel(QStringLiteral("%s : mis à niveau (%d étape manquante au départ)."),
                                                  QStringLiteral("%s : mis à niveau (%d étapes manquantes au départ)."), n),
                                  {d.Code, n}));
            // A dossier that was filled (or migrated, or upgraded from an
            // older program) with its statistics never recomputed gets them;
            // they only speed things up, the upgrade stands without them.
            try {
                RafraichirStatistiquesIndex(Connexion());
            } catch (const std::exception& e) {
                Ecrire(stderr, Format(Traduire(QStringLiteral("%s : statistiques des index non recalculées : %s")),
                                      {d.Code, TxAttenteServeur::Texte(e)}));
            }
        }
    } catch (const std::exception& e) {
        const QString texte = TxAttenteServeur::Texte(e, TxAttenteServeur::ServeurDe(params));
        // A damaged file's sentence names its dossier, and nothing was changed.
        if (TxDossierAbime::EstAbime(e)) {
            Ecrire(stderr, texte);
            issue = TxIssue::Abime;
        } else {
            Ecrire(stderr, Format(Traduire(QStringLiteral("%s : la mise à niveau a échoué : %s")), {d.Code, texte}));
            issue = TxIssue::Echec;
        }
    }
    try {
        Connexion().Fermer();
    } catch (...) {
    }
    return issue;
}

// The worst issue wins: a damaged dossier, then a failure.
void Retenir(TxIssue& pire, TxIssue issue)
{
    if (issue == TxIssue::Abime || (issue == TxIssue::Echec && pire == TxIssue::Fait))
        pire = issue;
}

int Code(TxIssue issue) { return issue == TxIssue::Abime ? 3 : issue == TxIssue::Echec ? 1 : 0; }

QString Usage()
{
    return Traduire(QStringLiteral("Usage : zov-mettre-a-niveau [--maintenant=AAAA-MM-JJTHH:MM:SS] "
                                   "[--attente-serveur=SECONDES] [code...]\n"
                                   "  --attente-serveur=SECONDES  le plus long qu'une demande au serveur Firebird attend sa "
                                   "réponse avant l'abandon (300 par défaut ; 0 : sans limite) ; l'attente se dit après 5 s"));
}

int Executer(QStringList arguments)
{
    if (const int fin = TxAttenteServeur::Demarrer(arguments, QStringLiteral("zov-mettre-a-niveau"), Usage()); fin >= 0)
        return fin;
    QStringList codes;
    for (const QString& a : arguments) {
        if (a.startsWith(QLatin1String("--maintenant="))) {
            const QDateTime quand = QDateTime::fromString(a.mid(13), Qt::ISODate);
            if (!quand.isValid()) {
                Ecrire(stderr, Format(Traduire(QStringLiteral("Instant illisible : %s (attendu AAAA-MM-JJTHH:MM:SS).")), {a.mid(13)}));
                return 2;
            }
            HorlogeSauvegardes() = [quand] { return quand; };
        } else if (a.startsWith(QLatin1String("-"))) {
            Ecrire(stderr, Usage());
            return 2;
        } else {
            codes << a;
        }
    }
    QVector<TxDossier> dossiers;
    try {
        dossiers = TxConnexion::Dossiers();
    } catch (const std::exception& e) {
        Ecrire(stderr, TxConnexion::TraduireErreurOuMessage(e));
        return 1;
    }
    TxIssue pire = TxIssue::Fait;
    if (codes.isEmpty()) {
        for (const TxDossier& d : dossiers)
            if (!d.Archive)
                Retenir(pire, MettreANiveauDossier(d));
        return Code(pire);
    }
    for (const QString& code : codes) {
        const TxDossier* trouve = nullptr;
        for (const TxDossier& d : dossiers)
            if (d.Code.compare(Rogner(code), Qt::CaseInsensitive) == 0) {
                trouve = &d;
                break;
            }
        if (!trouve) {
            Ecrire(stderr, Format(Traduire(QStringLiteral("%s : ce dossier est inconnu de ce poste.")), {code}));
            Retenir(pire, TxIssue::Echec);
            continue;
        }
        Retenir(pire, MettreANiveauDossier(*trouve));
    }
    return Code(pire);
}

} // namespace

int main(int argc, char** argv)
{
    // A dossier the program has open on this workstation stays shared.
    zov::fb::PartagerMoteurEmbarque(TxConnexion::RacineServeur());
    TxLangue::PreparerLocaleSysteme();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZovRivura"));
    TxLangue::ChargerCatalogueQt();
    const int code = Executer(app.arguments().mid(1));
    TxConnexion::Liberer();
    if (!ArreterClientBase())
        TerminerSansClient(code);
    return code;
}
