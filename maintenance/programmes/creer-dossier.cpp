// Makes a dossier under the data root of the configuration, as the login's
// "Nouveau" does: a copy of the package's model (or of the one the machine's
// root-written settings name), its company row and marker, or nothing.
//   zov-creer-dossier CODE [NOM]
//   zov-creer-dossier --nommer CODE [NOM]   (a folder CODE/CODE.FDB made by
//                                           hand gets its company row and marker)
//   --attente-serveur=SECONDES              the bound of a wait for the server
//                                           (300 s by default, core/AttenteServeur.h)
// A base named so came from outside: it is read whole (its structure here,
// its tables by the engine of zov-moteur-isole) before this program's own
// engine opens it. Exit code 0 done, 1 refused, 2 for a wrong command line,
// 3 for a damaged base (nothing written into it).
#include "core/AttenteServeur.h"
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "maintenance/Entretien.h"
#include "maintenance/MiseANiveau.h"
#include "platform/fb/Partage.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace zov;

namespace {

void Ecrire(FILE* f, const QString& t) { std::fprintf(f, "%s\n", t.toUtf8().constData()); }

QString Usage()
{
    return Traduire(QStringLiteral("Usage : zov-creer-dossier [--attente-serveur=SECONDES] [--nommer] CODE [NOM]\n"
                                   "  --attente-serveur=SECONDES  le plus long qu'une demande au serveur Firebird attend sa "
                                   "réponse avant l'abandon (300 par défaut ; 0 : sans limite) ; l'attente se dit après 5 s"));
}

int Executer(QStringList a)
{
    if (const int fin = TxAttenteServeur::Demarrer(a, QStringLiteral("zov-creer-dossier"), Usage()); fin >= 0)
        return fin;
    const bool nommer = a.value(1) == QLatin1String("--nommer");
    const QString code = a.value(nommer ? 2 : 1).trimmed();
    const QString nom = a.value(nommer ? 3 : 2).trimmed();
    if (code.isEmpty() || code.startsWith(u'-')) {
        Ecrire(stderr, Usage());
        return 2;
    }
    try {
        if (!nommer) {
            const TxDossier d = TxConnexion::CreerDossier(code, nom);
            Ecrire(stdout, Format(Traduire("Dossier %s créé : %s"), {d.Code, d.Chemin}));
            return 0;
        }
        const QString racine = TxConnexion::RacineServeur();
        if (racine.isEmpty())
            throw EZov(Traduire("Aucune racine de données n'est configurée : renseignez la section [Donnees] du fichier de configuration."));
        const QString fichier = code + QStringLiteral(".FDB");
        const QString chemin = racine + code + u'/' + fichier;
        if (!QFileInfo(chemin).isFile())
            throw EZov(Format(Traduire("La base %s est introuvable."), {chemin}));
        const QString n = nom.isEmpty() ? code : nom;
        // A base a newer program upgraded gets nothing written by this one.
        {
            TxParamsConnexion p = TxConnexion::LireParams(TxConnexion::CheminConfig());
            p.Chemin = chemin;
            if (p.Port <= 0)
                p.Port = 3050;
            TxDossier lu;
            lu.Code = code;
            lu.Chemin = chemin;
            lu.Serveur = p.Serveur;
            lu.Port = p.Port;
            TxEntretien::VerifierAvantChangement(lu, p);
            TxConnexion c;
            c.Ouvrir(p);
            QString plusRecent;
            const bool refus = TxMiseANiveau::DossierPlusRecent(plusRecent, &c);
            c.Fermer();
            if (refus)
                throw EZov(plusRecent);
        }
        TxConnexion::NommerSociete(chemin, code, n);
        TxConnexion::EcrireMarqueur(racine + code, n, fichier, -1);
        Ecrire(stdout, Format(Traduire("Dossier %s nommé : %s"), {code, chemin}));
        return 0;
    } catch (const std::exception& e) {
        Ecrire(stderr, TxAttenteServeur::Texte(e, TxAttenteServeur::ServeurDe(TxConnexion::LireParams(TxConnexion::CheminConfig()))));
        return TxDossierAbime::EstAbime(e) ? 3 : 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A dossier the program has open on this workstation stays shared.
    zov::fb::PartagerMoteurEmbarque(TxConnexion::RacineServeur());
    TxLangue::PreparerLocaleSysteme();
    QCoreApplication app(argc, argv);
    TxLangue::ChargerCatalogueQt();
    const int code = Executer(app.arguments());
    TxConnexion::Liberer();
    if (!ArreterClientBase())
        TerminerSansClient(code);
    return code;
}
