// Placeholder so a target with no sources yet still builds.
