#include "maintenance/CreationExemple.h"
#include "core/Connexion.h"
#include "core/DossierProvisoire.h"
#include "core/Format.h"
#include "core/Journal.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Utilisateurs.h"
#include "data/catalogue/Depots.h"
#include "maintenance/JeuExemple.h"

#include <QFileInfo>

#include <openssl/rand.h>

namespace zov {

namespace {

const QString CodeAdministrateur = QStringLiteral("Administrateur");
const QString CodeEmploye = QStringLiteral("employe");

void Ecrire(const QString& sql, const QVariantList& params = {})
{
    Connexion().Executer(sql, params);
}

} // namespace

void TxCreationExemple::Installer()
{
    TxExemple::InstallerConstructeur(
        [](const QString& code, const QString& nom, const QString& jeu, const TxJournalExemple& journal) {
            return CreerDossier(code, nom, jeu, journal);
        });
}

QString TxCreationExemple::MotDePasseAleatoire()
{
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    constexpr int taille = int(sizeof(alphabet)) - 1;
    // Bytes at or above the largest multiple of the alphabet's size are
    // drawn again: every character stays equally likely.
    constexpr int plafond = 256 - 256 % taille;
    QString r;
    while (r.size() < 16) {
        unsigned char octets[32];
        if (RAND_bytes(octets, int(sizeof octets)) != 1)
            throw EZov(Traduire(QStringLiteral("Le générateur aléatoire du système ne répond pas : aucun mot de passe n'a pu être tiré.")));
        for (unsigned char o : octets)
            if (o < plafond && r.size() < 16)
                r += QLatin1Char(alphabet[o % taille]);
    }
    return r;
}

void TxCreationExemple::PoserLignesDuLogiciel()
{
    Connexion().DansTransaction([] {
        const bool defaut = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TVA WHERE COALESCE(PAR_DEFAUT, FALSE)"), {}, 0) > 0;
        struct Tva {
            const char* Code;
            const char* Libelle;
            double Taux;
            const char* Categorie;
        };
        static const Tva codes[] = {{"N20", "Taux normal 20 %", 20, "S"},
                                    {"I10", "Taux intermédiaire 10 %", 10, "S"},
                                    {"R55", "Taux réduit 5,5 %", 5.5, "S"},
                                    {"P21", "Taux particulier 2,1 %", 2.1, "S"},
                                    {"EXO", "Exonéré", 0, "E"}};
        for (const Tva& t : codes) {
            const QString code = QString::fromLatin1(t.Code);
            Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT, CATEGORIE_NORME, MOTIF_EXONERATION, SYSTEME) "
                                  "SELECT ?, ?, ?, TRUE, ?, ?, ?, TRUE FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM TVA WHERE CODE = ?)"),
                   {code, QString::fromUtf8(t.Libelle), t.Taux, !defaut && code == QLatin1String("N20"), QString::fromLatin1(t.Categorie),
                    t.Taux == 0 ? QVariant(QStringLiteral("Exonération de TVA")) : QVariant(), code});
        }
        struct Categorie {
            const char* Code;
            const char* Libelle;
            bool Soumis;
            const char* Tva;
            const char* Zone;
        };
        static const Categorie categories[] = {{"FR", "France", true, nullptr, "FR"},
                                               {"UE", "Union européenne", false, "EXO", "UE"},
                                               {"EXPORT", "Export hors Union européenne", false, "EXO", "HORS_UE"}};
        for (const Categorie& c : categories) {
            const QString code = QString::fromLatin1(c.Code);
            Ecrire(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA, CODE_TVA, ZONE, SYSTEME) "
                                  "SELECT ?, ?, ?, ?, ?, TRUE FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM CATEGORIES_VENTE WHERE CODE = ?)"),
                   {code, QString::fromUtf8(c.Libelle), c.Soumis, c.Tva ? QVariant(QString::fromLatin1(c.Tva)) : QVariant(),
                    QString::fromLatin1(c.Zone), code});
        }
        Ecrire(QStringLiteral("INSERT INTO PAYS (CODE, NOM, ZONE, PREFIXE_TVA, ACTIF, CIRCUIT_FE) "
                              "SELECT 'FR', 'France', 'FR', 'FR', TRUE, 'FACTURE' FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM PAYS WHERE CODE = 'FR')"));
    });
    // A dossier always has its principal depot.
    if (TxDepots::Principal() <= 0) {
        TxDepot d = TxDepots::Nouveau();
        d.Code = QStringLiteral("PRINCIPAL");
        for (int i = 2; TxDepots::CodeExiste(d.Code, 0); ++i)
            d.Code = QStringLiteral("PRINCIPAL%1").arg(i);
        d.Libelle = Traduire(QStringLiteral("Dépôt principal"));
        d.Pays = QStringLiteral("FR");
        d.Actif = true;
        TxDepots::DefinirPrincipal(TxDepots::Enregistrer(d));
    }
}

void TxCreationExemple::AssurerSociete(const QString& code, const QString& nom)
{
    Connexion().DansTransaction([&] {
        if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM SOCIETES"), {}, 0) == 0)
            Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES (?, ?)"), {code, nom});
    });
}

void TxCreationExemple::CreerComptes(const QString& motAdministrateur, const QString& motEmploye, const TxJournalExemple& journal)
{
    const auto noter = [&](const QString& modele, const QString& code) {
        if (journal)
            journal(Format(Traduire(modele), {code}));
    };
    if (!TxUtilisateurs::CodeExiste(CodeAdministrateur)) {
        TxUtilisateurs::Creer(CodeAdministrateur, Traduire(QStringLiteral("Administrateur")), QString(), motAdministrateur, true, true);
        noter(QStringLiteral("Compte %s créé (mot de passe communiqué à la création)"), CodeAdministrateur);
    }
    if (TxUtilisateurs::CodeExiste(CodeEmploye))
        return;
    const int32_t id = TxUtilisateurs::Creer(CodeEmploye, Traduire(QStringLiteral("Employé")), QString(), motEmploye, false, false);
    TxUtilisateurs::PoserDroitsParDefaut(id, {QStringLiteral("TIERS"), QStringLiteral("VEHICULES"), QStringLiteral("CATALOGUE"),
                                              QStringLiteral("VENTES"), QStringLiteral("ACHATS"), QStringLiteral("STOCKS")});
    noter(QStringLiteral("Compte %s créé (mot de passe communiqué à la création), sans les paramètres ni l'administration"), CodeEmploye);
}

void TxCreationExemple::OuvrirSessionAdministrateur()
{
    const int32_t id =
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_UTILISATEUR FROM UTILISATEURS WHERE CODE = ?"), {CodeAdministrateur}, 0);
    if (id <= 0)
        return;
    TxUtilisateur u;
    u.Id = id;
    u.Code = CodeAdministrateur;
    u.Nom = CodeAdministrateur;
    u.EstAdmin = true;
    Session().Ouvrir(u);
    PoserContexteSession(id, Session().Poste());
}

TxDossierExemple TxCreationExemple::CreerDossier(const QString& code, const QString& nomDonne, const QString& jeu,
                                                 const TxJournalExemple& journal)
{
    QString nom = nomDonne.trimmed();
    if (nom.isEmpty() && jeu.compare(QLatin1String("rivura"), Qt::CaseInsensitive) == 0)
        nom = QStringLiteral("Rorade Exemple");
    if (nom.isEmpty())
        nom = QStringLiteral("Société Exemple");

    TxDossierExemple r;
    r.MotDePasseAdministrateur = MotDePasseAleatoire();
    r.MotDePasseEmploye = MotDePasseAleatoire();
    // Built in a hidden folder and moved under its code only once complete:
    // a build stopped part-way leaves no dossier nobody can sign in to.
    TxDossier d;
    try {
        d = CreerDossierProvisoire(code, nom);
        if (journal)
            journal(Format(Traduire(QStringLiteral("Dossier %s créé : %s")), {d.Code, d.Chemin}));

        const bool sessionOuverte = Session().EstOuverte();
        const TxUtilisateur utilisateur = Session().Utilisateur();
        Connexion().Fermer();
        Connexion().Ouvrir(ParamsProvisoire(d));
        struct Retour {
            bool Session;
            TxUtilisateur Utilisateur;
            ~Retour()
            {
                Connexion().Fermer();
                if (Session)
                    zov::Session().Ouvrir(Utilisateur);
                else
                    zov::Session().Fermer();
            }
        } retour{sessionOuverte, utilisateur};

        // Without a company row the flag would sit nowhere and no cap apply.
        AssurerSociete(d.Code, nom);
        TxExemple::Marquer(true);
        PoserLignesDuLogiciel();
        CreerComptes(r.MotDePasseAdministrateur, r.MotDePasseEmploye, journal);
        OuvrirSessionAdministrateur();
        TxJeuExemple::JouerJeu(jeu, d.Code, nom, journal, QFileInfo(d.Chemin).absolutePath());
        Connexion().Fermer(); // before its folder moves
        r.Chemin = MettreEnPlace(d, 1).Chemin;
        if (journal)
            journal(Traduire(QStringLiteral("Dossier d'exemple prêt.")));
    } catch (...) {
        AbandonnerProvisoire(d);
        r.Effacer();
        throw;
    }
    return r;
}

} // namespace zov
