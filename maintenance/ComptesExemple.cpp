#include "maintenance/ComptesExemple.h"
#include "core/Connexion.h"
#include "data/payments/Banques.h"
#include "data/payments/NiveauxRelance.h"
#include "data/reference/Tva.h"
#include "maintenance/JeuExemple.h"
#include "maintenance/LectureJeu.h"

namespace zov {

namespace {

QString Texte(const QJsonObject& o, const char* cle, const QString& defaut = {})
{
    return JsonTexte(o, QString::fromLatin1(cle), defaut);
}

} // namespace

void TxComptesExemple::PoserBanques(const QJsonObject& jeu)
{
    TxJeuExemple::JournaliserNombre(QStringLiteral("Banques et caisses : %d"), JsonPourChaque(jeu, QStringLiteral("banques"), [](const QJsonObject& e) {
        if (TxBanques::CodePris(Texte(e, "code"), 0))
            return false;
        TxBanque b = TxBanques::Nouveau();
        b.Code = Texte(e, "code");
        b.Libelle = Texte(e, "libelle");
        b.Iban = Texte(e, "iban");
        b.Bic = Texte(e, "bic");
        b.CompteComptable = Texte(e, "compte");
        b.Journal = Texte(e, "journal");
        b.Caisse = JsonBooleen(e, QStringLiteral("caisse"), false);
        b.ParDefaut = JsonBooleen(e, QStringLiteral("par_defaut"), false);
        b.Actif = true;
        TxJeuExemple::NoterReference(QStringLiteral("BQE"), b.Code, TxBanques::Enregistrer(b));
        return true;
    }));
}

void TxComptesExemple::PoserNiveauxRelance(const QJsonObject& jeu)
{
    TxJeuExemple::JournaliserNombre(QStringLiteral("Niveaux de relance : %d"),
                                    JsonPourChaque(jeu, QStringLiteral("niveaux_relance"), [](const QJsonObject& e) {
                                        const int niveau = JsonEntier(e, QStringLiteral("niveau"), 0);
                                        if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM NIVEAUX_RELANCE WHERE NIVEAU = ?"),
                                                                       {niveau}, 0)
                                            > 0)
                                            return false;
                                        TxNiveauRelance n = TxNiveauxRelance::Nouveau();
                                        n.Niveau = niveau;
                                        n.Libelle = Texte(e, "libelle");
                                        n.Delai = JsonEntier(e, QStringLiteral("delai"), n.Delai);
                                        n.TexteLettre = Texte(e, "lettre");
                                        n.ObjetCourriel = Texte(e, "objet_courriel");
                                        n.TexteCourriel = Texte(e, "courriel");
                                        n.AvecPenalites = JsonBooleen(e, QStringLiteral("penalites"), false);
                                        n.ProposerIndemnite = JsonBooleen(e, QStringLiteral("indemnite"), false);
                                        n.JoindreFactures = JsonBooleen(e, QStringLiteral("joindre_factures"), false);
                                        n.Actif = true;
                                        TxNiveauxRelance::Enregistrer(n);
                                        return true;
                                    }));
}

void TxComptesExemple::PoserComptesTva()
{
    QStringList codes;
    {
        TxRequete q(Connexion(), QStringLiteral("SELECT CODE FROM TVA ORDER BY CODE"));
        for (bool ok = q.Ouvrir(); ok && !q.Eof(); ok = q.Suivant())
            codes << Rogner(q.Champ(0).Texte());
    }
    int n = 0;
    for (const QString& code : codes) {
        TxTva t = TxTvas::Lire(code);
        if (!t.Existant)
            continue;
        const TxTva avant = t;
        t.CompleterComptes();
        bool change = t.CompteTvaCollectee != avant.CompteTvaCollectee || t.CompteTvaDeductible != avant.CompteTvaDeductible
                      || t.Comptes.size() != avant.Comptes.size();
        for (int i = 0; !change && i < t.Comptes.size(); ++i)
            change = t.Comptes[i].CompteVente != avant.Comptes[i].CompteVente || t.Comptes[i].CompteAchat != avant.Comptes[i].CompteAchat;
        if (!change)
            continue;
        TxTvas::Enregistrer(t);
        ++n;
    }
    TxJeuExemple::JournaliserNombre(QStringLiteral("Codes de TVA pourvus de leurs comptes : %d"), n);
}

} // namespace zov
