# cmake --install : une installation ordinaire (FHS, politique Debian), d'où
# tools/paquet.sh fait le paquet Debian.
#   <préfixe>/bin                           les programmes
#   <préfixe>/share/zovrivura               ce qui est à côté du programme dans build/bin :
#                                           db, editions, exemples, donnees, et la base modèle
#   <préfixe>/share/applications, icons/hicolor, metainfo, man/man1
#   <préfixe>/lib/<triplet>/firebird/3.0/plugins/udr   le module que charge le moteur Firebird
# Le programme trouve ses fichiers par « ../share/zovrivura » depuis son propre
# dossier (core/Emplacements.h) : ces deux chemins restent fixes sous le préfixe.
set(ZOV_PARTAGE share/zovrivura)
set(ZOV_ID fr.zovrivura.ZovRivura)
set(ZOV_PAQUET ${PROJECT_SOURCE_DIR}/paquet)

# zov-moteur-isole à côté des programmes qui le lancent (platform/fb/MoteurIsole.h).
install(TARGETS ZovRivura ZovRivuraMigration zov-mettre-a-niveau zov-creer-dossier zov-moteur-isole RUNTIME DESTINATION bin)
# L'installateur des mises à jour, que le programme lance par pkexec (TxMiseAJour::AideInstallation), et l'action
# de polkit qui le nomme par son chemin sous le préfixe de l'installation : le message de l'administrateur dit ce
# qui s'installe.
install(TARGETS zov-installer-paquet RUNTIME DESTINATION libexec/zovrivura)
install(CODE "set(aide \"\${CMAKE_INSTALL_PREFIX}/libexec/zovrivura/zov-installer-paquet\")
  configure_file(\"${ZOV_PAQUET}/polkit/fr.zovrivura.installer-paquet.policy\"
                 \"${CMAKE_BINARY_DIR}/paquet/fr.zovrivura.installer-paquet.policy\" @ONLY)")
install(FILES ${CMAKE_BINARY_DIR}/paquet/fr.zovrivura.installer-paquet.policy DESTINATION share/polkit-1/actions)

# La liste des étapes et celle des gardes qu'elles posent, que « Vérifier l'intégrité » compare au dossier.
install(FILES ${PROJECT_SOURCE_DIR}/db/mise-a-niveau.txt ${PROJECT_SOURCE_DIR}/db/gardes-reglements.txt DESTINATION ${ZOV_PARTAGE}/db)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/db/ DESTINATION ${ZOV_PARTAGE}/db FILES_MATCHING PATTERN "*.sql")
# Les modèles seuls, comme la cible « editions » les pose dans build/bin.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/editions/ DESTINATION ${ZOV_PARTAGE}/editions
        FILES_MATCHING PATTERN "*.modele" PATTERN "dispositions" EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/exemples/ DESTINATION ${ZOV_PARTAGE}/exemples)
install(FILES ${PROJECT_SOURCE_DIR}/data/reference/donnees/villes-fr.txt DESTINATION ${ZOV_PARTAGE}/donnees)
# Les dossiers naissent de cette copie, sauf autre base désignée dans /etc/zovrivura/zovrivura.ini.
install(FILES ${CMAKE_BINARY_DIR}/Modele.FDB DESTINATION ${ZOV_PARTAGE})

# Le module UDR (FN_SHA256 de la chaîne des règlements) là où le moteur Firebird
# de Debian lit ses plugins (dir_plugins/udr) ; ailleurs qu'en /usr, le moteur ne le voit pas.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(ZOV_UDR_DEFAUT lib/${CMAKE_LIBRARY_ARCHITECTURE}/firebird/3.0/plugins/udr)
else()
  set(ZOV_UDR_DEFAUT lib/firebird/3.0/plugins/udr)
endif()
set(ZOV_REPERTOIRE_UDR ${ZOV_UDR_DEFAUT} CACHE STRING "Dossier d'installation du module UDR, sous le préfixe")
# Un module chargé, pas un programme : sans bit d'exécution.
install(TARGETS zov_udr LIBRARY DESTINATION ${ZOV_REPERTOIRE_UDR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Le menu du bureau, l'icône (vectorielle et aux tailles usuelles), la fiche AppStream.
install(FILES ${ZOV_PAQUET}/${ZOV_ID}.desktop DESTINATION share/applications)
install(FILES ${ZOV_PAQUET}/icones/${ZOV_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(taille 16 24 32 48 64 128 256 512)
  install(FILES ${ZOV_PAQUET}/icones/${ZOV_ID}-${taille}.png
          DESTINATION share/icons/hicolor/${taille}x${taille}/apps RENAME ${ZOV_ID}.png)
endforeach()
# Ses versions sont les entrées les plus récentes des nouveautés (paquet/nouveautes.txt).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZOV_PAQUET}/nouveautes.txt
             ${PROJECT_SOURCE_DIR}/tools/nouveautes.py)
execute_process(COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/nouveautes.py appstream
                OUTPUT_VARIABLE ZOV_VERSIONS_APPSTREAM RESULT_VARIABLE ZOV_VERSIONS_CODE ERROR_VARIABLE ZOV_VERSIONS_ERREUR)
if(NOT ZOV_VERSIONS_CODE EQUAL 0)
  message(FATAL_ERROR "Les nouveautés (paquet/nouveautes.txt) ne se lisent pas : ${ZOV_VERSIONS_ERREUR}")
endif()
configure_file(${ZOV_PAQUET}/${ZOV_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/paquet/${ZOV_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/paquet/${ZOV_ID}.metainfo.xml DESTINATION share/metainfo)

# Les pages de manuel des formes en ligne de commande.
install(FILES ${ZOV_PAQUET}/man/ZovRivura.1 ${ZOV_PAQUET}/man/ZovRivuraMigration.1
              ${ZOV_PAQUET}/man/zov-mettre-a-niveau.1 ${ZOV_PAQUET}/man/zov-creer-dossier.1
              ${ZOV_PAQUET}/man/zov-moteur-isole.1
        DESTINATION share/man/man1)
install(FILES ${ZOV_PAQUET}/copyright DESTINATION share/doc/zovrivura)
# Pour le comptable et le contrôleur : la forme des fichiers des règlements, le calcul de leurs empreintes, et le
# script qui les recalcule avec ce seul document (lancé par python3, sans bit d'exécution).
install(FILES ${ZOV_PAQUET}/controle/controle-des-reglements.md ${ZOV_PAQUET}/controle/verifier-reglements.py
        DESTINATION share/doc/zovrivura/controle PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# Ce que lintian dit à tort du paquet, chaque ligne expliquée.
install(FILES ${ZOV_PAQUET}/lintian/zovrivura DESTINATION share/lintian/overrides)
