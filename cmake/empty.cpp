// Placeholder translation unit for a library whose directories are still empty.
