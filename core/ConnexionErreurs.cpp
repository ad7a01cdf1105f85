#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace zov {

namespace {

QStringList LignesMessage(const QString& m)
{
    QStringList l;
    for (const QString& x : m.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
        l << x;
    return l;
}

// Trimmed, every leading "-" removed, trimmed again.
QString Nettoyer(const QString& ligne)
{
    QString t = ligne.trimmed();
    qsizetype i = 0;
    while (i < t.size() && t[i] == u'-')
        ++i;
    return t.mid(i).trimmed();
}

} // namespace

bool TxConnexion::EstDossierEnRetard(const std::exception& e, QString& objet)
{
    objet.clear();
    const auto* b = dynamic_cast<const fb::EBase*>(&e);
    if (!b)
        return false;
    static const char* const prefixes[] = {"Column unknown", "Table unknown", "Procedure unknown", "Generator unknown",
                                           "Function unknown"};
    const QStringList lignes = LignesMessage(b->Message());
    for (int i = 0; i < lignes.size(); ++i) {
        const QString l = lignes[i].trimmed();
        for (const char* p : prefixes) {
            if (l.startsWith(QLatin1String(p))) {
                objet = l.mid(qsizetype(strlen(p))).trimmed();
                if (objet.isEmpty() && i + 1 < lignes.size())
                    objet = lignes[i + 1].trimmed();
                return true;
            }
        }
    }
    return false;
}

QString TxConnexion::TraduireErreur(const std::exception& e)
{
    if (const auto* b = dynamic_cast<const fb::EBase*>(&e)) {
        // isc_read_only_database: a database set read-only, or whose file
        // the server may not write.
        if (b->Codes().contains(335544765))
            return Traduire("La base de ce dossier est en lecture seule : aucune modification ne peut y être enregistrée.");
        // isc_already_opened: another process's engine holds the file in a
        // mode that shuts this one out. The dossier is its file's folder.
        if (b->Codes().contains(335545107)) {
            static const QRegularExpression fichier(QStringLiteral("file \"([^\"]+)\""));
            const QString chemin = fichier.match(b->Message()).captured(1);
            const QString dossier = chemin.isEmpty() ? QString() : QFileInfo(chemin).absoluteDir().dirName();
            return Format(Traduire("Le dossier %s est ouvert par un autre programme sur ce poste : fermez-le, ou configurez "
                                   "un serveur Firebird pour travailler à plusieurs."),
                          {dossier.isEmpty() ? Traduire("de cette base") : dossier});
        }
        switch (b->Genre()) {
        case fb::ekNoDataFound:
            return QStringLiteral("Enregistrement introuvable : il a pu etre supprime par un autre poste.");
        case fb::ekRecordLocked:
            return QStringLiteral("Fiche en cours de modification sur un autre poste. Reessayez dans un instant.");
        case fb::ekUKViolated:
            return QStringLiteral("Cette valeur existe deja. Le code doit etre unique.");
        case fb::ekFKViolated:
            return QStringLiteral("Enregistrement referme par d autres donnees : supprimez d abord les elements qui s y rattachent.");
        case fb::ekObjNotExists:
            return QStringLiteral("Objet absent de la base. Le script de mise a jour du schema n a peut-etre pas ete applique.");
        case fb::ekServerGone:
            return QStringLiteral("La connexion au serveur Firebird a ete perdue. Aucune donnee n a ete enregistree.");
        case fb::ekAutre:
            break;
        }
        // The engine's English for what a user typed or what the server's
        // disk refused, told apart by the error codes.
        if (EstDisquePlein(e))
            return Traduire("Le disque qui porte la base de ce dossier est plein : rien n'a été enregistré. Libérez de "
                            "la place sur ce disque (ou faites-le faire sur le serveur), puis réessayez.");
        if (EstFichierBaseAbsent(e)) {
            static const QRegularExpression fichier(QStringLiteral("file \"([^\"]+)\""));
            const QString chemin = fichier.match(b->Message()).captured(1);
            return Format(Traduire("Le fichier de la base %s est introuvable : vérifiez le chemin du dossier (clé Chemin de "
                                   "la section [Base] de la configuration)."),
                          {chemin.isEmpty() ? Traduire("de ce dossier") : chemin});
        }
        if (EstErreurFichierBase(e))
            return Traduire("La base de ce dossier ne peut plus être lue ou écrite sur son disque : rien n'a été "
                            "enregistré. Vérifiez le disque et les droits sur le fichier de la base, puis réessayez.");
        if (EstEcritureEnLectureSeule(e))
            return Traduire("Cette lecture ne peut rien modifier dans la base : la condition ou la requête demande une "
                            "écriture (une procédure qui enregistre, par exemple). Retirez-la, puis réessayez.");
        int limite = 0;
        if (EstTexteTropLong(e, &limite))
            return limite > 0 ? Format(Traduire("Un texte est trop long pour la base : %d caractères au plus ici. "
                                                "Raccourcissez la saisie, puis réessayez."),
                                       {limite})
                              : Traduire("Un texte est trop long pour la base. Raccourcissez la saisie, puis réessayez.");
        if (EstNombreHorsLimites(e))
            return Traduire("Un nombre est trop grand (ou trop petit) pour la base. Corrigez la valeur saisie, puis "
                            "réessayez.");
        if (EstDateHorsLimites(e))
            return Traduire("Une date sort des années que la base connaît (de l'an 1 à l'an 9999). Corrigez la date "
                            "saisie, puis réessayez.");
        if (EstConversionImpossible(e))
            return Traduire("Une valeur saisie ne se lit pas comme le nombre ou la date attendu. Corrigez-la, puis "
                            "réessayez.");
        QString objet;
        if (EstDossierEnRetard(e, objet))
            return Format(Traduire("Ce dossier n'est pas au niveau de cette version de Zov Rorade : sa base n'a pas encore %s. "
                                   "Mettez-le à jour (outil mettre-a-jour-dossier), puis réessayez."),
                          {objet});
        const QString& m = b->Message();
        if (m.contains(QLatin1String("E_CONFLIT_MAJ")))
            return QStringLiteral("Fiche modifiee par un autre poste. Rechargez-la avant d enregistrer.");
        if (m.contains(QLatin1String("E_COMPTEUR_INCONNU")))
            return QStringLiteral("Aucun compteur n est parametre pour ce type de document. Voir Administration ▸ Compteurs et numérotation.");
        const QStringList lignes = LignesMessage(m);
        for (int i = 0; i + 1 < lignes.size(); ++i)
            if (Nettoyer(lignes[i]).startsWith(QLatin1String("E_")))
                return Nettoyer(lignes[i + 1]);
        return {};
    }
    if (const auto* p = dynamic_cast<const fb::EPilote*>(&e)) {
        const QString& m = p->Message();
        if (m.contains(QLatin1String("fbclient")) || m.contains(QLatin1String("vendor library")))
            return QStringLiteral("Bibliotheque cliente Firebird introuvable ou de mauvaise architecture. Une application 64 bits exige un fbclient.dll 64 bits.");
    }
    return {};
}

QString TxConnexion::TraduireErreurOuMessage(const std::exception& e)
{
    const QString t = TraduireErreur(e);
    return t.isEmpty() ? MessageDe(e) : t;
}

bool TxConnexion::ErreurBasePrevue(const std::exception& e)
{
    const auto* b = dynamic_cast<const fb::EBase*>(&e);
    if (!b)
        return false;
    if (b->Genre() == fb::ekNoDataFound || b->Genre() == fb::ekRecordLocked)
        return true;
    for (const QString& l : LignesMessage(b->Message()))
        if (Nettoyer(l).startsWith(QLatin1String("E_")))
            return true;
    return false;
}

} // namespace zov
