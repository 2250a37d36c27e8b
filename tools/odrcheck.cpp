// Linked from every library of ours with the link-time optimiser, only to
// have it compare the types of each name across the program; never run.
int main()
{
    return 0;
}
